// Hosts keep raw pointers to files, projects and the setup; the validity word tells them what still lives.

#include <cstddef>
#include <new>

#include "platform/Trace.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::test {
namespace {

using LiveObjects = TwoWorkstations;

TEST_F(LiveObjects, APointerToAFileThatIsGoneIsNotBelieved) {
    ann.Add("plan.txt", "one\r\n");
    RCSFile& open = ann.Open("plan.txt");
    EXPECT_TRUE(open.IsValid());
    EXPECT_TRUE(RCSFile(open).IsValid());
    EXPECT_TRUE(open.GetProjectData().IsValid());
    EXPECT_TRUE(open.GetPrm().IsValid());
    EXPECT_TRUE(RCSSetup::TheSetup().IsValid());

    SetAssertTraceFile(R"(C:\assert.log)");
    EXPECT_FALSE(RCSFile::Null().IsValid());
    EXPECT_FALSE(ProjectData::Null().IsValid());
    EXPECT_FALSE(RCSSetup::NullItem().IsValid());

    // What a host that kept its pointer sees: the bytes that the destroyed file left behind.
    alignas(RCSFile) std::byte storage[sizeof(RCSFile)];
    auto* kept = new (storage) RCSFile(TestRepository::Work("plan.txt"));
    EXPECT_TRUE(kept->IsValid());
    kept->~RCSFile();
    EXPECT_FALSE(std::launder(kept)->IsValid());
    SetAssertTraceFile("");

    const std::string trace = Content(R"(C:\assert.log)");
    EXPECT_EQ(std::ranges::count(trace, '\n'), 3) << trace;  // The null project is refused without a trace.
}

}  // namespace
}  // namespace orvane::test
