#pragma once
// The vendor data file: "Viv512Vendor.txt" in the user's Documents folder, two lines
// "VendorID:,<vendor ID>" and "Made_In:,<country of origin>".
#include <QString>
#include <optional>

namespace entry {

inline constexpr const char* kVendorFileName = "Viv512Vendor.txt";

struct VendorData {
    QString vendorId;
    QString madeIn;
    friend bool operator==(const VendorData&, const VendorData&) = default;
};

// The file's path in the Documents folder; empty when there is no Documents folder.
QString vendorFilePath();

// The file's text for `data`: the values exactly as they stand, each line ended by "\n".
QByteArray vendorFileText(const VendorData& data);

// Reads the values from a file's bytes. The first line gives the vendor ID, every later
// line the made-in value (the last one wins); a value is the text after a line's first
// comma up to the next comma, trimmed, and empty for a line without a comma. The bytes are
// decoded and the lines end as in a CSV file (plat::decodeTextFile, LF, CRLF or CR): a
// file edited in Latin-1 reads as typed.
VendorData parseVendorFile(const QByteArray& bytes);

// Reads the vendor data file; none when it is missing, is no regular file, or cannot be
// read.
std::optional<VendorData> loadVendorFile();

// Writes the vendor data file whole or not at all: the new text goes to a temporary file
// that replaces the earlier file only once it is complete. Creates the Documents folder
// when it does not exist yet. False when the file could not be written; the earlier file
// is then left as it was.
bool saveVendorFile(const VendorData& data);

}  // namespace entry
