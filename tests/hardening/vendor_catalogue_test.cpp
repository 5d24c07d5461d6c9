// The catalogue of bad input around the vendor data file, met as a user meets it: the
// main window opening at start-up (it reads the file) and "Save Vendor Data" in the Edit
// menu (it writes it), with the Documents folder in a temporary folder.
#include "app/app.h"
#include "app/menubar1.h"
#include "app/startup.h"
#include "entry/main_window.h"
#include "platform/folders.h"
#include "platform/text_decoding.h"
#include "tests/hardening/hardening_support.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// For its lifetime, the calling thread may no longer pass over file permissions: the
// capabilities that let root read any file (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) leave
// its effective set, and come back from the permitted set at the end. For any other user
// there is nothing to take.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride()
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;  // this thread
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        ok_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutPermissionOverride()
    {
        if (ok_)
            syscall(SYS_capset, &header_, saved_);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;
    bool ok() const { return ok_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool ok_ = false;
};

class VendorCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        documents = home.filePath(QStringLiteral("Documents"));
        QDir().mkpath(documents);
        plat::setDocumentsFolder(documents);
    }
    void TearDown() override
    {
        closeApp();
        QFile::setPermissions(documents, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        plat::setDocumentsFolder(QString());
    }

    // Start-up as the program runs it: the application object, its menu bar, the main
    // window opened (which reads the vendor data file).
    MainWindow* startApp()
    {
        closeApp();
        app = app::earlyStartup();
        app::lateStartup();
        return MainWindow::existing();
    }
    void closeApp()
    {
        delete MainWindow::existing();
        MainWindow::setMenuBarSource({});
        delete MenuBar1::instance();
        delete app;
        app = nullptr;
        App::registerAppObject(nullptr);
    }

    QString vendorFile() const { return QDir(documents).filePath(QStringLiteral("Viv512Vendor.txt")); }
    QByteArray readVendorFile() const
    {
        QFile f(vendorFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir home;
    QString documents;
    hardening::Dialogs dialogs;
    App* app = nullptr;
};

}  // namespace

// What start-up fills in from a vendor data file that is not as "Save Vendor Data" wrote
// it. None of these shows a message or stops the start.
TEST_F(VendorCatalogue, StartUpReadsWhatItCanAndNeverStops)
{
    QByteArray hundred = "VendorID:,732515\n";
    for (int i = 2; i <= 100; ++i)
        hundred += "Made_In:,C" + QByteArray::number(i) + "\n";
    const struct {
        const char* what;
        std::function<void(const QString& file)> make;
        QString vendorId, madeIn;
    } cases[] = {
        {"missing", [](const QString&) {}, "", ""},
        {"empty", [](const QString& f) { hardening::writeBytes(f, {}); }, "", ""},
        {"one line", [](const QString& f) { hardening::writeBytes(f, "VendorID:,732515"); },
         "732515", ""},
        {"a hundred lines: the last gives the made-in value",
         [&](const QString& f) { hardening::writeBytes(f, hundred); }, "732515", "C100"},
        {"edited in Latin-1: the byte that is not UTF-8 reads as its Latin-1 letter",
         [](const QString& f) { hardening::writeBytes(f, "VendorID:,7325\xe9\r\nMade_In:,M\xe9xico\r\n"); },
         "7325\u00e9", "M\u00e9xico"},
        {"lines without a comma",
         [](const QString& f) { hardening::writeBytes(f, "732515\n\nMade_In US\n"); }, "", ""},
        {"a folder in its place", [](const QString& f) { QDir().mkpath(f); }, "", ""},
        {"a dangling link in its place",
         [](const QString& f) { QFile::link(f + QStringLiteral(".gone"), f); }, "", ""},
        {"a link to itself", [](const QString& f) { QFile::link(f, f); }, "", ""},
        {"a named pipe in its place (no writer: reading would wait forever)",
         [](const QString& f) { ASSERT_EQ(mkfifo(QFile::encodeName(f).constData(), 0600), 0); },
         "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.shown.clear();
        QDir(documents).removeRecursively();
        QDir().mkpath(documents);
        c.make(vendorFile());
        MainWindow* w = startApp();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->VendorID->text(), c.vendorId);
        EXPECT_EQ(w->Made_In->text(), c.madeIn);
        EXPECT_EQ(w->pVendorID, c.vendorId);
        EXPECT_EQ(w->pMadeIn, c.madeIn);
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

TEST_F(VendorCatalogue, ABinaryOrUnreadableFileNeverStopsTheStart)
{
    // Binary: the values are the texts after the first commas read as UTF-8, a byte that
    // is not UTF-8 read as its Latin-1 letter; never a line ending or a comma. (Each value
    // is decoded after an "x", so that its first bytes are not taken for a byte order mark.)
    auto binaryValue = [](quint32 seed) {
        QByteArray value;
        for (char c : hardening::binaryBytes(300, seed))
            if (c != '\n' && c != '\r' && c != ',')
                value += c;
        return value;
    };
    const QByteArray id = binaryValue(1), madeIn = binaryValue(2);
    hardening::writeBytes(vendorFile(), "\x89PNG,\x01" + id + QByteArray("\n\x00\xff,\xfe", 5) + madeIn + "\n");
    MainWindow* w = startApp();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(dialogs.shown.empty());
    const auto decoded = [](const QByteArray& value) {
        return plat::decodeTextFile("x" + value).mid(1).trimmed();
    };
    EXPECT_EQ(w->pVendorID, decoded("\x01" + id));
    EXPECT_EQ(w->pMadeIn, decoded("\xfe" + madeIn));
    EXPECT_FALSE(w->pMadeIn.contains(QChar(QChar::ReplacementCharacter)));
    EXPECT_EQ(w->VendorID->text(), w->pVendorID.left(w->VendorID->maxLength()));
    // Saving over it leaves a file of two lines that reads back as typed.
    w->VendorID->setText(QStringLiteral("732515"));
    w->Made_In->setText(QStringLiteral("USA"));
    w->SaveVendor()->trigger();
    EXPECT_EQ(readVendorFile(), QByteArray("VendorID:,732515\nMade_In:,USA\n"));

    // A file that cannot be read (no permission): the fields stay empty. Root, as the tests
    // run on a build machine, reads every file; without its power to pass over permissions
    // it cannot read this one either.
    hardening::writeBytes(vendorFile(), "VendorID:,1\nMade_In:,2\n");
    ASSERT_TRUE(QFile::setPermissions(vendorFile(), {}));
    {
        const WithoutPermissionOverride plainUser;
        ASSERT_TRUE(plainUser.ok());
        ASSERT_FALSE(QFile(vendorFile()).open(QIODevice::ReadOnly));
        w = startApp();
    }
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->VendorID->text(), QString());
    EXPECT_EQ(w->Made_In->text(), QString());
    EXPECT_EQ(w->pVendorID, QString());
    EXPECT_TRUE(dialogs.shown.empty());
}

// "Save Vendor Data" with a Documents folder that is missing, read-only, or cannot be
// made: made when missing; otherwise the message, the values remembered before kept for
// "Start Over", and an earlier file left as it was.
TEST_F(VendorCatalogue, SavingIntoAMissingOrReadOnlyDocumentsFolder)
{
    // Missing: made, with the folders above it.
    const QString fresh = home.filePath(QStringLiteral("new/deeper/Documents"));
    plat::setDocumentsFolder(fresh);
    MainWindow* w = startApp();
    w->VendorID->setText(QStringLiteral("732515"));
    w->Made_In->setText(QStringLiteral("USA"));
    w->SaveVendor()->trigger();
    EXPECT_TRUE(dialogs.shown.empty());
    QFile made(QDir(fresh).filePath(QStringLiteral("Viv512Vendor.txt")));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_EQ(made.readAll(), QByteArray("VendorID:,732515\nMade_In:,USA\n"));

    // Read-only, with an earlier file in it. A process that may write anywhere (root)
    // writes into a read-only folder all the same; the write is then made to fail by a
    // Documents folder whose parent is a regular file.
    plat::setDocumentsFolder(documents);
    hardening::writeBytes(vendorFile(), "VendorID:,OLD\nMade_In:,OLD\n");
    w = startApp();
    ASSERT_EQ(w->pVendorID, QStringLiteral("OLD"));
    ASSERT_TRUE(QFile::setPermissions(documents, QFile::ReadOwner | QFile::ExeOwner));
    const bool writableAnyway = QFile(QDir(documents).filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
    QFile::remove(QDir(documents).filePath(QStringLiteral("probe")));
    if (writableAnyway) {
        hardening::writeBytes(home.filePath(QStringLiteral("a-file")), "x");
        plat::setDocumentsFolder(home.filePath(QStringLiteral("a-file/Documents")));
    }
    const struct {
        const char* what;
        QString folder;
    } failing[] = {
        {writableAnyway ? "under a regular file (root writes into a read-only folder)"
                        : "read-only",
         plat::documentsFolder()},
        {"a regular file itself", home.filePath(QStringLiteral("a-file"))},
    };
    hardening::writeBytes(home.filePath(QStringLiteral("a-file")), "x");
    for (const auto& f : failing) {
        SCOPED_TRACE(f.what);
        plat::setDocumentsFolder(f.folder);
        dialogs.shown.clear();
        w->VendorID->setText(QStringLiteral("NEW"));
        w->Made_In->setText(QStringLiteral("NEW"));
        w->SaveVendor()->trigger();
        EXPECT_EQ(dialogs.messages(), std::vector<QString>{"The Vendor file could not be created!"});
        EXPECT_EQ(w->pVendorID, QStringLiteral("OLD"));
        EXPECT_EQ(w->pMadeIn, QStringLiteral("OLD"));
        w->StartOver->click();
        EXPECT_EQ(w->VendorID->text(), QStringLiteral("OLD"));
        EXPECT_EQ(w->Made_In->text(), QStringLiteral("OLD"));
    }
    EXPECT_EQ(readVendorFile(), QByteArray("VendorID:,OLD\nMade_In:,OLD\n"));
    // Nothing was left behind in the read-only folder.
    EXPECT_EQ(QDir(documents).entryList(QDir::Files | QDir::Hidden), QStringList{"Viv512Vendor.txt"});

    // Loading from a read-only folder works as from any other.
    plat::setDocumentsFolder(documents);
    dialogs.shown.clear();
    w = startApp();
    EXPECT_EQ(w->VendorID->text(), QStringLiteral("OLD"));
    EXPECT_TRUE(dialogs.shown.empty());
}
