// libFuzzer target: workbooks. The first byte chooses what the rest is: the file's bytes (the
// ZIP layer), or one part of an .xlsx or .ods (its XML), which is packed with fixed other parts
// into a stored ZIP archive, so that the fuzzer reaches the XML readers through the archive.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ResultsChecks.h"

using namespace sortaval;

namespace {

// Turns a fuzz input into a workbook and has CheckTable judge what ReadResults makes of it. The
// first byte picks a selector; apart from the raw case, the rest replaces one part of an archive
// whose other parts are constants. Zip computes sizes, offsets and checksums from the final
// contents, so mutated bytes alter a part without breaking the archive around it. The constants
// refer to each other by relationship id, style index and string index, so a change to one must be
// matched in the others.
std::uint32_t Crc32(std::string_view data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : data) {
        // Without the cast, a negative char would sign-extend and disturb the upper 24 bits.
        crc ^= static_cast<unsigned char>(c);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends the low bytes of value, least significant first, as ZIP wants: 0x04034b50 in 4 bytes
// becomes 50 4b 03 04. At most 4 bytes, since a shift by 32 would be undefined.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

// A ZIP archive of stored entries.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out, directory;
    for (const auto& entry : entries) {
        const std::string& name = entry.first;
        const std::string& data = entry.second;
        // Taken before the local header is appended, because the directory entry must point at
        // that header.
        const auto offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = Crc32(data);
        // Writes the fields that both kinds of header share, in the same order. The local one
        // takes 30 bytes before the name; the central one adds 16 for the creator version, comment
        // length, disk, attributes and offset.
        auto header = [&](std::string& to, bool central) {
            Put(to, central ? 0x02014b50u : 0x04034b50u, 4);
            if (central) Put(to, 20, 2);
            Put(to, 20, 2);  // version needed
            Put(to, 0, 2);   // flags
            Put(to, 0, 2);   // stored
            Put(to, 0, 4);   // time and date
            Put(to, crc, 4);
            // Compressed size, then uncompressed size: equal, because nothing is compressed.
            Put(to, static_cast<std::uint32_t>(data.size()), 4);
            Put(to, static_cast<std::uint32_t>(data.size()), 4);
            Put(to, static_cast<std::uint32_t>(name.size()), 2);
            Put(to, 0, 2);
            if (central) {
                Put(to, 0, 2);
                Put(to, 0, 2);
                Put(to, 0, 2);
                Put(to, 0, 4);
                Put(to, offset, 4);
            }
            to += name;
        };
        header(out, false);
        out += data;
        // Directory entries gather in their own string, since they must follow the last entry's
        // data as one block.
        header(directory, true);
    }
    const auto start = static_cast<std::uint32_t>(out.size());
    out += directory;
    Put(out, 0x06054b50u, 4);
    // Two 2-byte disk numbers, both zero, written as one field.
    Put(out, 0, 4);
    Put(out, static_cast<std::uint32_t>(entries.size()), 2);
    Put(out, static_cast<std::uint32_t>(entries.size()), 2);
    Put(out, static_cast<std::uint32_t>(directory.size()), 4);
    Put(out, start, 4);
    Put(out, 0, 2);
    return out;
}

// Stays above the strings built from it: within a file, such constants are initialised in order of
// definition.
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kWorkbook =
    "<workbook xmlns=\"" + kMain +
    "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const std::string kRelations =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
// Style 1 has number format 14, a built-in date format. The s="1" cell in kSheet uses it, so 35480
// stands for 19 February 1997 in the 1900 date system.
const std::string kStyles = "<styleSheet xmlns=\"" + kMain +
                            "\"><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>"
                            "</styleSheet>";
// The order matters: kSheet's header cells pick Date by index 0 and Numbers by index 1.
const std::string kStrings =
    "<sst xmlns=\"" + kMain + "\"><si><t>Date</t></si><si><t>Numbers</t></si></sst>";
const std::string kSheet =
    "<worksheet xmlns=\"" + kMain +
    "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c></row>"
    "<row r=\"2\"><c s=\"1\"><v>35480</v></c><c t=\"inlineStr\"><is><t>10 11 18 22 28 36</t>"
    "</is></c></row></sheetData></worksheet>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // There must be a selector byte; with size 0, size - 1 would wrap around to a huge length.
    if (size == 0) return 0;
    const std::string part(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string file;
    // The remainder gives each first byte a case: 0 to 5 are listed and 6 falls to default, so 13
    // selects the .ods form.
    switch (data[0] % 7) {
        case 0: file = part; break;
        // This case and the next pack no styles or shared strings, so kSheet's references to them
        // have no part to resolve in.
        case 1:
            file = Zip({{"xl/workbook.xml", part},
                        {"xl/_rels/workbook.xml.rels", kRelations},
                        {"xl/worksheets/sheet1.xml", kSheet}});
            break;
        case 2:
            file = Zip({{"xl/workbook.xml", kWorkbook},
                        {"xl/_rels/workbook.xml.rels", part},
                        {"xl/worksheets/sheet1.xml", kSheet}});
            break;
        case 3:
            file = Zip({{"xl/workbook.xml", kWorkbook},
                        {"xl/_rels/workbook.xml.rels", kRelations},
                        {"xl/styles.xml", part},
                        {"xl/sharedStrings.xml", kStrings},
                        {"xl/worksheets/sheet1.xml", kSheet}});
            break;
        case 4:
            file = Zip({{"xl/workbook.xml", kWorkbook},
                        {"xl/_rels/workbook.xml.rels", kRelations},
                        {"xl/styles.xml", kStyles},
                        {"xl/sharedStrings.xml", part},
                        {"xl/worksheets/sheet1.xml", kSheet}});
            break;
        case 5:
            file = Zip({{"xl/workbook.xml", kWorkbook},
                        {"xl/_rels/workbook.xml.rels", kRelations},
                        {"xl/styles.xml", kStyles},
                        {"xl/sharedStrings.xml", kStrings},
                        {"xl/worksheets/sheet1.xml", part}});
            break;
        default:
            // OpenDocument packages put the mimetype entry first and uncompressed, so it leads the
            // list.
            file = Zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                        {"content.xml", part}});
            break;
    }
    // The same bytes are read under both sheet options; S is the sheet name in kWorkbook, so the
    // cases that keep that part contain a sheet of that name.
    for (const char* sheet : {"", "S"}) {
        ResultsOptions options;
        options.sheet = sheet;
        fuzz::CheckTable(ReadResults(file, options));
    }
    return 0;
}
