/*
 * Drives modal sheets for the tests. WithPage, WithNewProject and WithSystemSheet all go through
 * WithSheet, which opens a sheet, lets `act` work in it, compares the sheet's answer with the
 * expected one and then restarts the repository. AddGroup and Report work inside a window that is
 * already open.
 */
#include "tests/orvcore/ui/projects/SheetFixture.h"

#include "platform/Strings.h"
#include "platform/Xml.h"

namespace orvane::test {

void SheetFixture::WithSheet(const std::function<bool()>& open, bool confirmed, const Act& act) {
    WithDialog([&] { EXPECT_EQ(open(), confirmed) << user.Transcript(); }, act);
    repository.Restart();
}

void SheetFixture::WithPage(std::string_view page, const Act& act, std::string_view project) {
    WithSheet([&] { return RCSSetup::HandlePrjRepAdd(project, true); }, true,
              [&](Window& sheet) {
                  // The page is turned first so that `act` finds its controls. OK is pressed here,
                  // so `act` must leave the sheet open.
                  sheet.TurnTo(page);
                  act(sheet);
                  sheet.Click("OK");
              });
}

void SheetFixture::WithNewProject(bool confirmed, const Act& act) {
    std::string name, work;
    bool isNew = false;
    WithSheet([&] { return RCSSetup::VerifyProject(name, work, isNew, {.force = true}); }, confirmed, act);
}

void SheetFixture::WithSystemSheet(bool confirmed, const Act& act) {
    WithSheet(ProjectData::EditMasterParams, confirmed, act);
}

void SheetFixture::AddGroup(Window& window, std::string_view button, std::string_view name) {
    window.Click(button, [&](Window& entry) {
        entry.Type("Name:", name);
        entry.Click("OK");
    });
}

std::vector<std::string> SheetFixture::Report(Window& window, std::string_view button) {
    window.Click(button, [](Window& dialog) {
        dialog.Choose("Format:", "XML");
        dialog.Click("OK");
    });
    // The newest entry is the report just made, whatever was opened before it.
    const XmlElement report = ReadXmlFile(screen.opened.at(screen.opened.size() - 1)).root.value();
    std::vector<std::string> rows;
    for (const XmlElement& row : report.Children()) {
        std::vector<std::string> cells;
        for (const XmlElement& cell : row.Children()) cells.push_back(cell.Text());
        // Cells ann, Yes and No become "ann|Yes|No".
        rows.push_back(Join(cells, "|"));
    }
    return rows;
}

}  // namespace orvane::test
