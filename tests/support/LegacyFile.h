/*
 * Writes, field by field, the binary setup file in the layout of a given build, so that reading
 * old formats can be tested without stored samples. The constructor appends everything to one
 * archive, and Bytes gives the result. The format has no field names here, so the order of the
 * calls is the layout, and each build condition adds, drops or moves a field.
 */
#pragma once

#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <string>
#include <string_view>

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupXml.h"
#include "platform/CArchive.h"

namespace orvane::test {

/// The master file that a build wrote for the administrator ann, the user joe and the binary type "bin".
class LegacyFile {
public:
    // Must stay a constant that fits 32 bits, or the braces in Words({Created}) refuse it as
    // narrowing.
    static constexpr std::time_t Created = 900'000'000;

    explicit LegacyFile(int build) : build_(build) {
        Strings({"StartArc"});
        Words({RCSSetup::BuildToArcVer(build)});
        Strings({"long ago"});
        Words({1, 0, 1});
        if (build < 82) Strings({"unused"});
        Strings({"X:\\old root", "C:\\Old Programs"});
        Words({Created});
        Extension(FileRole::Text);
        Words({1});
        Strings({"bin"});
        Extension(FileRole::Binary);
        if (build >= 165) RootProject();
        if (build >= 82) Words({0});
        // The users' place depends on the build: 164 has them before "Orvane", 165 after it.
        if (build < 165) Users();
        Strings({"Orvane"});
        if (build >= 240) Strings({"platform data"});
        if (build >= 165) Users();
        // Computed from the same text and time as written above; change them together.
        Words({SetupXml::CheckOfText("long ago"), SetupXml::CheckOfTime(Created)});
        Tail();
    }

    const std::string& Bytes() const { return archive_.Bytes(); }

private:
    void Words(std::initializer_list<std::uint32_t> words) {
        for (const std::uint32_t word : words) archive_.WriteDword(word);
    }
    void Strings(std::initializer_list<std::string_view> texts) {
        for (const std::string_view text : texts) archive_.WriteString(text);
    }
    void Extension(FileRole role) {
        Words({static_cast<std::uint32_t>(role), 0, 1});
        Strings({"viewer"});
        Words({0});
        Strings({"differ"});
        Words({1, 1});
        if (build_ < 170) return;
        Words({2, 1});
        Strings({"merger"});
    }
    void RootProject() {
        // The version is fixed at that of build 203, whichever build the file around it has.
        Words({RCSSetup::BuildToArcVer(203), 0});
        Strings({"description", ""});
        Words({0, 1, 0, 3});  // No shadow folder,
        Words({0, 0, 0});     // and no components.
    }
    void Users() {
        archive_.WriteCount(2);
        for (const std::string_view name : {"ann", "joe"}) {
            // The length of both names, whose bytes follow; a name of another length needs its own
            // count.
            Words({3});
            archive_.WriteBytes(name);
            if (build_ < 165) Words({0, name == "ann"});
            if (build_ >= 204) Words({0});
            if (build_ >= 165) Strings({"Full Name", "", "", "mail"});
        }
        if (build_ < 165) Words({0});
    }
    void Tail() {
        Strings({"text"});
        if (build_ < 165) Words({1});
        // The fields are all zero, so only their number matters: build 76 gets none, 130 two, 160
        // three and 200 one.
        for (const bool present : {build_ >= 77 && build_ < 165, build_ >= 124 && build_ < 165, build_ >= 150}) {
            if (present) Words({0});
        }
        if (build_ >= 80) Words({1});
        Words({0});
        if (build_ >= 130 && build_ <= 157) Words({0});
        Strings({"EndArc"});
    }

    int build_;
    CArchive archive_ = CArchive::Storing();
};

}  // namespace orvane::test
