/*
 * Hands the same bytes to the readers of packaged documents and of the records kept about them.
 * The seeds come from a small Word document: its record, the document itself, its packed form and
 * a descriptor, with an XML part written by hand. What `Feed` unpacks goes into the workbench,
 * under a different name for each step.
 */
#include "fuzz/Target.h"
#include "orvcore/core/binary/Descriptor.h"
#include "orvcore/core/binary/Fingerprint.h"
#include "orvcore/core/binary/XmlLines.h"
#include "orvcore/core/office/UserFields.h"
#include "orvcore/pack/FilePacker.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Zip.h"
#include "tests/support/WordDocument.h"

namespace orvane::fuzz {

std::vector<std::string> Seeds() {
    const std::string document = InFile("seed.docx", {});
    test::PutWordDocument(document, {"The rent is 900."});
    const std::optional<std::string> packed = FilePacker().PackFile(document);
    const std::vector<std::string> texts{"word\\document.xml"};
    const std::optional<Fingerprint> record = Fingerprint::Of(document, &texts);
    // When no record or packed file could be made, an empty seed takes its place.
    return {
        record ? record->Format() : std::string(), test::Content(document),
        packed ? test::Content(*packed) : std::string(),
        Descriptor{BinFilesMode::StoreZippedXmlsDelta, {{"word\\document.xml", "1.1"}}}.Format(),
        "<?xml version=\"1.0\"?>\n<office:text><text:sequence-decls></text:sequence-decls><text:user-field-decls>"
        "<text:user-field-decl office:string-value=\"1\" text:name=\"RCSRev\"/></text:user-field-decls></office:text>"};
}

/// The bytes serve as a package, as a packed file, as a descriptor, as a revision's record and as an XML part.
void Feed(std::string_view bytes) {
    const std::string file = InFile("input", bytes);
    const std::string out = Workbench();
    Unzip(file, JoinPath(out, "parts"));
    FilePacker().Unpack(file, JoinPath(out, "unpacked"));
    ReadZipEntry(file, "word\\document.xml");
    Descriptor::Read(file);
    // Only bytes that parse as a record can be compared with the file.
    if (const std::optional<Fingerprint> record = Fingerprint::Parse(bytes)) record->IsHeldBy(file);
    const std::vector<std::string> texts{"word\\document.xml"};
    Fingerprint::Of(file, &texts);
    // Joining reads the lines that splitting wrote, so it runs only after a successful split.
    if (SplitXmlTags(file, JoinPath(out, "lines"))) JoinXmlLines(JoinPath(out, "lines"), JoinPath(out, "joined"));
    // The fields are set in the text itself, which needs a copy that can be changed.
    std::string content(bytes);
    // "R&D" holds a character that XML reserves.
    SetUserFields(content, {"1.2", "R&D", "today"});
}

}  // namespace orvane::fuzz
