#pragma once

#include <map>
#include <string>
#include <vector>

#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Zip.h"
#include "tests/support/RandomBytes.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::test {

/// The parts of a package by their names.
using Parts = std::map<std::string, std::string>;

inline std::string Pack(const Parts& parts) {
    const Scratch folder = Scratch::NewFolder("test");
    for (const auto& [name, bytes] : parts) Put(folder / ("parts\\" + name), bytes);
    EXPECT_TRUE(ZipDir(folder / "zip", folder / "parts"));
    return Content(folder / "zip");
}

/// What is no package counts as one part without a name.
inline Parts Unpack(const std::string& bytes) {
    const Scratch zip = Scratch::NewFile("test");
    Put(zip.Path(), bytes);
    const auto names = ListZip(zip.Path());
    if (!names) return {{"", bytes}};
    Parts parts;
    for (const std::string& name : *names) parts[name] = ReadZipEntry(zip.Path(), name).value_or("<damaged>");
    return parts;
}

/// The parts with LF for each CR LF in their XML, which is how a package's text may come back from the store.
inline Parts WithUnixLineEnds(Parts parts) {
    for (auto& [name, bytes] : parts)
        if (Contains(name, ".xml")) bytes = ToLf(bytes);
    return parts;
}

class BinaryDocuments : public TwoWorkstations {
protected:
    using enum BinFilesMode;

    /// Until the setup is loaded again, files with this extension are stored in `mode`.
    static void StoreAs(std::string_view extension, BinFilesMode mode) {
        ExtensionData type = RCSSetup::TheSetup().getExtensionData("C:\\any.zip");
        type.binMode = mode;
        RCSSetup::TheSetup().SetExtDataInMemory(extension, type);
    }

    /// The n-th draft of a document that suits every store mode.
    static Parts Draft(unsigned n) {
        return {{"word\\document.xml",
                 Concat("<?xml version=\"1.0\"?>\r\n<p><t>$Id$ draft ", std::to_string(n), "</t></p>")},
                {"word\\media\\logo.png", RandomBytes(3000, 1)},
                {"word\\media\\chart.png", RandomBytes(500, n / 2)}};
    }

    void AddDrafts(std::string_view name, unsigned count) {
        ann.Add(name, Pack(Draft(0)));
        for (unsigned n = 1; n < count; ++n) ann.CheckIn(name, Pack(Draft(n)));
    }

    void ExpectDrafts(std::string_view name, unsigned count) {
        for (unsigned n = 0; n < count; ++n)
            EXPECT_TRUE(Unpack(ann.Revision(name, "1." + std::to_string(n))) == Draft(n)) << name << " 1." << n;
    }

    std::string Side(std::string_view name, std::string_view file = {}) const {
        return JoinPath(Archive(name) + ",f", file);
    }

    /// Every file below a folder, with its bytes.
    static Parts Snapshot(const std::string& folder) {
        Parts all;
        for (const files::Entry& entry : files::Find(folder, "*")) {
            const std::string path = JoinPath(folder, entry.name);
            all.merge(entry.isFolder ? Snapshot(path) : Parts{{path, Content(path)}});
        }
        return all;
    }
};

}  // namespace orvane::test
