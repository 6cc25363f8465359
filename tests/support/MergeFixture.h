#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orvcore/core/merge/MergeInfo.h"
#include "platform/Files.h"
#include "tests/support/ToolSpy.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::test {

/// A line for each letter, with a line between them that keeps changes to two of them apart.
inline std::string Lines(std::string_view letters) {
    std::string text;
    for (const char letter : letters) text += std::string(1, letter) + "\r\n-\r\n";
    return text;
}

/// The names of the revisions and merged texts that lie in the temporary folder.
inline std::vector<std::string> MergeLeftovers() {
    std::vector<std::string> names;
    for (const files::Entry& entry : files::Find(RCSFile::TempPath, "mrg*")) names.push_back(entry.name);
    return names;
}

/// Two workstations with concurrent changes, and "plan.txt" holding `Lines("abc")` as revision 1.0.
class MergeFixture : public TwoWorkstations {
protected:
    static constexpr std::string_view Plan = "plan.txt";
    static constexpr std::string_view Draft = "B_Draft";  ///< The symbolic name of the branch "Draft".

    MergeFixture() {
        Configure([](ProjectPrm& prm) { prm.workingMode = WorkingMode::ConcurrentChanges; });
        ann.Add(Plan, Lines("abc"));
    }

    /// Joe checks in 1.1 while Ann changes her copy of 1.0. Gives Ann's file.
    RCSFile& EditAtOnce(std::string_view joes, std::string_view anns) {
        joe.CheckIn(Plan, Lines(joes));
        ann.Write(Plan, Lines(anns));
        return ann.Open(Plan);
    }

    /// Ann starts "Draft", and checks in on it and on the trunk unless the text is empty. Gives her file on the trunk.
    RCSFile& Diverge(std::string_view onBranch, std::string_view onTrunk, std::string_view name = Plan) {
        ann.Branch("Draft", {std::string(name)});
        if (!onBranch.empty()) CheckInOnDraft(onBranch, name);
        if (!onTrunk.empty()) ann.CheckIn(name, Lines(onTrunk));
        return ann.Open(name);
    }
    void CheckInOnDraft(std::string_view letters, std::string_view name = Plan) {
        ann.Switch("Draft");
        ann.CheckIn(name, Lines(letters));
        ann.Switch({});
    }

    /// Installs Ann's difference display. It gets its request, two files, their titles and perhaps a work file.
    void InstallDisplay(std::string_view work = {}) {
        ann.Sit();
        tools.Install(RCSSetup::TheSetup().GetProgramDir(true) + "\\VHDiff.exe", work);
    }
    /// Gives a file's type a merge tool, which gets the base and the two versions.
    void InstallMergeTool(RCSFile& file, std::string_view work = {}) {
        ExtensionData type = file.GetExtensionData();
        type.mergeTool = MergeToolType::OrderAbc;
        type.userMerge = tools.Install(repository.Path("tool"), work);
        RCSSetup::TheSetup().SetExtDataInMemory(ExtensionData::getExtension(file.WorkFileName()), type);
    }

    ToolSpy tools{repository};
};

}  // namespace orvane::test
