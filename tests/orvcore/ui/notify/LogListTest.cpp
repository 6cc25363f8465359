/*
 * Checks the list of project events: which rows it shows, who may reset it, and how narrow it can
 * be made. ProjectEvents::WithEvents opens LogList for "Docs", runs a script on the window and
 * closes it, so each use reads the log afresh after the check-ins before it.
 */
#include "orvcore/ui/notify/LogList.h"

#include "orvcore/util/text/MailTexts.h"
#include "tests/orvcore/notify/NotifiedProject.h"
#include "tests/orvcore/ui/support/Screen.h"

namespace orvane::test {
namespace {

using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

class ProjectEvents : public NotifiedProject {
protected:
    // Adds the closing click itself, so a script must leave the window open.
    static void WithEvents(const Act& act) {
        WithDialog([] { LogList("Docs").DoModal(); },
                   [&](Window& window) {
                       act(window);
                       window.Click("Close");
                   });
    }

    Screen screen;
    ScriptedUser reader;
};

TEST_F(ProjectEvents, ShowsARowForEachFileAndResetKeepsOneGeneration) {
    CheckIn({"offer.txt", "contract.txt", "terms.txt"}, "Agreed with the client");
    WithEvents([&](Window& window) {
        EXPECT_EQ(window.Title(), "Project Events");
        // One check-in of three files gives three rows. They come by name, not in the order the
        // files were passed: contract, offer, terms.
        EXPECT_THAT(window.Rows("Events"),
                    ElementsAre(HasSubstr("/contract.txt (1.1)"), HasSubstr("/offer.txt"), HasSubstr("/terms.txt")));
        EXPECT_THAT(window.Rows("Events"),
                    Each(AllOf(StartsWith("ann|"), HasSubstr("|Check In|"), EndsWith("|Agreed with the client"))));
        window.Screenshot("project-events");
        window.Click("Report...", [](Window& report) { report.Click("Cancel"); });

        // The first reset is refused and leaves all three rows; the second is confirmed and
        // empties the list.
        reader.Answer(Text::ConfirmResetLog, {No, Yes});
        window.Click("Reset Log");
        EXPECT_THAT(window.Rows("Events"), SizeIs(3));
        window.Click("Reset Log");
        EXPECT_THAT(window.Rows("Events"), IsEmpty());
    });
    // The events taken out of the list are kept in this file in the archive folder.
    EXPECT_THAT(Content(repository.Archive("eventLog.cpb")), HasSubstr("terms.txt"));

    CheckIn({"offer.txt"});
    joe.Sit();
    WithEvents([](Window& window) {
        // Only the check-in made after the reset is listed. Joe can read it, but resetting is not
        // open to him.
        EXPECT_THAT(window.Rows("Events"), ElementsAre(HasSubstr("/offer.txt (1.2)")));
        EXPECT_FALSE(window.IsEnabled("Reset Log"));
    });
}

TEST_F(ProjectEvents, OpensWideAndCanBeMadeNarrow) {
    CheckIn({"offer.txt"});
    WithEvents([](Window& window) {
        QWidget& dialog = window.Widget();
        const int opened = dialog.width();
        EXPECT_GE(opened, 900);
        dialog.resize(500, dialog.height());
        EXPECT_LE(dialog.width(), 500);
        // The layout's own minimum is checked too, as one wide column or button would be enough to
        // push it past 500.
        EXPECT_LE(dialog.minimumSizeHint().width(), 500);
        EXPECT_THAT(window.Rows("Events"), ElementsAre(HasSubstr("/offer.txt")));
        window.Screenshot("project-events-narrow");
    });
}

}  // namespace
}  // namespace orvane::test
