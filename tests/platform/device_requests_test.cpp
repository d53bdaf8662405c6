/*
 * Exercises the layer that turns device names into handles and passes requests on to registered
 * drivers, using a fake driver that records what reaches it. The fixture registers the driver for
 * the length of one test. A test opens a device by name, sends requests through the handle and
 * closes it, then reads the driver's counters and last values. Failures are covered at each stage:
 * names that cannot be opened, handles that are invalid or closed, and requests the driver
 * refuses.
 */
#include "platform/device_requests.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace qxplatform;

// A driver with one device, "fake0", that echoes its input and can be told to fail.
class FakeDriver final : public DeviceDriver {
public:
    // Claims every name that starts with "fake", which is wider than what openDevice accepts.
    // "fake9" thus reaches this driver and is refused there, a different path from a name no
    // driver serves.
    bool servesDevice(const std::string& name) const override { return name.rfind("fake", 0) == 0; }
    int openDevice(const std::string& name) override {
        if (name != "fake0") {
            return -1;
        }
        ++opened;
        // The id that control must receive back for this device. It is the same at every open, so
        // it cannot tell two open devices apart.
        return 7;
    }
    bool control(int deviceId, std::uint32_t code, const void* in, std::uint32_t inSize, void* out,
                 std::uint32_t outSize, std::uint32_t* bytesReturned) override {
        lastDeviceId = deviceId;
        lastCode = code;
        // The call is recorded before this return, and neither the output nor the byte count is
        // touched on failure. The flag is not reset, so requests go on failing until a test clears
        // it.
        if (failNext) {
            return false;
        }
        // Copies no more than the smaller buffer holds: 4 bytes in and 2 out would return 2.
        const std::uint32_t count = std::min(inSize, outSize);
        // An in-place request has one buffer for both directions, so its reply is already where it
        // belongs.
        if (in != out) {
            std::copy_n(static_cast<const char*>(in), count, static_cast<char*>(out));
        }
        *bytesReturned = count;
        return true;
    }
    void closeDevice(int) override { ++closed; }

    int opened = 0;
    int closed = 0;
    int lastDeviceId = -1;
    std::uint32_t lastCode = 0;
    bool failNext = false;
};

class DeviceRequestsTest : public ::testing::Test {
protected:
    // The layer is given the address of the member, so the destructor has to unregister it before
    // the member itself is destroyed. The destructor body runs before that happens.
    DeviceRequestsTest() { registerDeviceDriver(&driver); }
    ~DeviceRequestsTest() override { unregisterDeviceDriver(&driver); }
    FakeDriver driver;
};

TEST_F(DeviceRequestsTest, OpenRoutesByNameAndGivesAValidHandle) {
    const DeviceHandle handle = openDevice("fake0");
    ASSERT_TRUE(isValidDeviceHandle(handle));
    EXPECT_EQ(driver.opened, 1);

    const char request[4] = {'a', 'b', 'c', 'd'};
    char reply[4] = {};
    std::uint32_t returned = 0;
    EXPECT_TRUE(deviceIoControl(handle, 0x1234, request, 4, reply, 4, &returned));
    EXPECT_EQ(driver.lastDeviceId, 7);
    EXPECT_EQ(driver.lastCode, 0x1234u);
    EXPECT_EQ(std::string(reply, 4), "abcd");
    EXPECT_EQ(returned, 4u);
    EXPECT_TRUE(closeDevice(handle));
    EXPECT_EQ(driver.closed, 1);
}

// Three ways to fail: a name no driver claims, a name the driver claims but answers with -1, and a
// null name.
TEST_F(DeviceRequestsTest, UnknownOrRefusedNamesGiveTheInvalidHandle) {
    EXPECT_EQ(openDevice("nothing-serves-this"), kInvalidDeviceHandle);
    EXPECT_EQ(openDevice("fake9"), kInvalidDeviceHandle);
    EXPECT_EQ(openDevice(nullptr), kInvalidDeviceHandle);
}

TEST_F(DeviceRequestsTest, RequestsOnInvalidOrClosedHandlesFail) {
    char buffer[2] = {};
    EXPECT_FALSE(deviceIoControl(0, 1, buffer, 2, buffer, 2, nullptr));
    EXPECT_FALSE(deviceIoControl(kInvalidDeviceHandle, 1, buffer, 2, buffer, 2, nullptr));
    EXPECT_FALSE(closeDevice(0));
    EXPECT_FALSE(closeDevice(kInvalidDeviceHandle));

    const DeviceHandle handle = openDevice("fake0");
    ASSERT_TRUE(closeDevice(handle));
    // A handle that was valid must stop working once closed, and a second close must report
    // failure.
    EXPECT_FALSE(deviceIoControl(handle, 1, buffer, 2, buffer, 2, nullptr));
    EXPECT_FALSE(closeDevice(handle));
}

TEST_F(DeviceRequestsTest, ADriverFailureIsAFailedRequest) {
    const DeviceHandle handle = openDevice("fake0");
    driver.failNext = true;
    char buffer[2] = {};
    EXPECT_FALSE(deviceIoControl(handle, 1, buffer, 2, buffer, 2, nullptr));
    closeDevice(handle);
}

// The fake overrides only the request with separate input and output, yet the in-place call must
// arrive there with its id and code intact. The buffer keeps "wxyz" because an echo onto itself
// changes nothing.
TEST_F(DeviceRequestsTest, AnInPlaceRequestReachesAPlainDriverWithOneBuffer) {
    const DeviceHandle handle = openDevice("fake0");
    char buffer[4] = {'w', 'x', 'y', 'z'};
    EXPECT_TRUE(deviceIoControlInPlace(handle, 0x4321, buffer, 4));
    EXPECT_EQ(driver.lastDeviceId, 7);
    EXPECT_EQ(driver.lastCode, 0x4321u);
    EXPECT_EQ(std::string(buffer, 4), "wxyz");
    driver.failNext = true;
    EXPECT_FALSE(deviceIoControlInPlace(handle, 0x4321, buffer, 4));
    closeDevice(handle);
    EXPECT_FALSE(deviceIoControlInPlace(handle, 0x4321, buffer, 4));
    EXPECT_FALSE(deviceIoControlInPlace(kInvalidDeviceHandle, 0x4321, buffer, 4));
}

// The driver answers 7 for both opens, so the difference has to come from the handles and not from
// the device id.
TEST_F(DeviceRequestsTest, HandlesOfDevicesOpenAtOnceDiffer) {
    const DeviceHandle first = openDevice("fake0");
    const DeviceHandle second = openDevice("fake0");
    EXPECT_NE(first, second);
    closeDevice(first);
    closeDevice(second);
}

} // namespace
