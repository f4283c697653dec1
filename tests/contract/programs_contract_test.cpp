#include <string>

#include "contract/contract_test.h"

namespace vl::testing {
namespace {

using ProgramsContract = ContractTest;

// A name of its own for each run of the test program, since a real lock lasts as long as it.
std::string LockName(const char* nameSpace, const char* purpose) {
    return std::string(nameSpace) + "Velmora contract " + purpose + " " +
           std::to_string(os::clock().tickCount());
}

// The run lock relies on a name existing once: a second program, or this one asking again,
// finds it taken.
TEST_F(ProgramsContract, ANamedLockIsHeldOnceAndTakenForEveryLaterAsker) {
    const std::string session = LockName("", "session");
    EXPECT_EQ(os::programs().holdNamedLock(session.c_str()), os::NamedLock::kHeld);
    EXPECT_EQ(os::programs().holdNamedLock(session.c_str()), os::NamedLock::kTaken);
    if (!env_->isNtFamily()) return;
    const std::string global = LockName("Global\\", "machine");
    EXPECT_EQ(os::programs().holdNamedLock(global.c_str()), os::NamedLock::kHeld);
    EXPECT_EQ(os::programs().holdNamedLock(global.c_str()), os::NamedLock::kTaken);
}

// A killed program keeps what it flushed: the bytes are in the file before it is closed.
TEST_F(ProgramsContract, AFlushedStreamHasHandedItsBytesToTheFile) {
    auto log = os::files().openStream(path("flushed.log").c_str(), "wb");
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(log->write("step\r\n", 6), 6u);
    EXPECT_TRUE(log->flush());
    auto reader = os::files().openStream(path("flushed.log").c_str(), "rb");
    ASSERT_NE(reader, nullptr);
    char bytes[8] = {};
    EXPECT_EQ(reader->read(bytes, sizeof bytes), 6u);
    EXPECT_EQ(std::string(bytes), "step\r\n");
    EXPECT_TRUE(log->close());
}

}  // namespace
}  // namespace vl::testing
