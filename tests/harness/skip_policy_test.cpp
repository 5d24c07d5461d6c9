// A skipped test stays a skip with its reason locally, and fails, named with its reason,
// when the environment variable CI is set: the shared main of the test programs, run on a
// program whose tests skip in the body and in SetUp.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <optional>

namespace {

struct ProbeRun {
    int exitCode = -1;
    QString output;
};

ProbeRun runProbe(const std::optional<QString>& ci)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("CI"));
    if (ci)
        env.insert(QStringLiteral("CI"), *ci);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(OX_SKIP_PROBE), {});
    ProbeRun r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "the probe did not finish: " << p.errorString().toStdString();
        p.kill();
        return r;
    }
    r.exitCode = p.exitCode();
    r.output = QString::fromLocal8Bit(p.readAll());
    return r;
}

const char* const kSkipping[][2] = {
    {"Probe.SkipsInItsBody", "the reason given in the body"},
    {"ProbeSetUp.SkipsInSetUp", "the reason given in SetUp"},
};

TEST(SkipPolicy, LocallyASkipStaysASkipWithItsReason)
{
    for (const std::optional<QString>& ci :
         {std::optional<QString>(), std::optional<QString>(""), std::optional<QString>("0"),
          std::optional<QString>("false"), std::optional<QString>("FALSE")}) {
        SCOPED_TRACE("CI " + (ci ? "\"" + ci->toStdString() + "\"" : std::string("not set")));
        const ProbeRun r = runProbe(ci);
        EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
        EXPECT_TRUE(r.output.contains(QStringLiteral("[  SKIPPED ] 2 tests"))) << r.output.toStdString();
        for (const auto& [name, reason] : kSkipping) {
            EXPECT_TRUE(r.output.contains(QStringLiteral("[  SKIPPED ] ") + QLatin1String(name)))
                << name << "\n" << r.output.toStdString();
            EXPECT_TRUE(r.output.contains(QLatin1String(reason))) << reason;
        }
        EXPECT_FALSE(r.output.contains(QStringLiteral("FAILED"))) << r.output.toStdString();
    }
}

TEST(SkipPolicy, WithCiSetASkippedTestFailsNamedWithItsReason)
{
    for (const QString& ci : {QStringLiteral("true"), QStringLiteral("1"), QStringLiteral("yes")}) {
        SCOPED_TRACE("CI \"" + ci.toStdString() + "\"");
        const ProbeRun r = runProbe(ci);
        EXPECT_NE(r.exitCode, 0) << r.output.toStdString();
        // No line that ctest's skip pattern for GoogleTest programs would match.
        EXPECT_FALSE(r.output.contains(QStringLiteral("[  SKIPPED ]"))) << r.output.toStdString();
        EXPECT_TRUE(r.output.contains(QStringLiteral("[       OK ] Probe.Passes")));
        EXPECT_TRUE(r.output.contains(QStringLiteral("[  FAILED  ] 2 tests"))) << r.output.toStdString();
        for (const auto& [name, reason] : kSkipping) {
            EXPECT_TRUE(r.output.contains(QStringLiteral("[  FAILED  ] ") + QLatin1String(name)))
                << name << "\n" << r.output.toStdString();
            EXPECT_TRUE(r.output.contains(QLatin1String(name) +
                                          QStringLiteral(" was skipped, and with CI set a skipped "
                                                         "test fails. The reason: ") +
                                          QLatin1String(reason)))
                << name << "\n" << r.output.toStdString();
        }
    }
}

}  // namespace
