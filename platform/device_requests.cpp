/*
 * Passes requests for named devices to the drivers in one process-wide registry. Opening picks a
 * driver by name and yields a handle; control and close turn that handle back into the driver and
 * its own device id. The registry keeps only a pointer to a driver, so the driver must stay alive
 * until it is unregistered.
 */
#include "device_requests.h"

#include <algorithm>
#include <vector>

namespace qxplatform {
namespace {

struct OpenDevice {
    DeviceDriver* driver = nullptr;
    int deviceId = -1;
};

// Handles are small numbers above the two invalid values; slot i holds handle i + 1.
struct DeviceRegistry {
    std::vector<DeviceDriver*> drivers;
    std::vector<OpenDevice> openDevices;
};

// Constant-initialised, so that it stands before any driver registers itself at load time
// and a request reaches it without an initialisation check.
constinit DeviceRegistry registryInstance;

DeviceRegistry& registry() {
    return registryInstance;
}

OpenDevice* findOpenDevice(DeviceHandle handle) {
    auto& open = registry().openDevices;
    // Handles below 1 wrap round to large slots, so one comparison rejects both ends.
    const auto slot = static_cast<std::size_t>(handle) - 1;
    if (slot >= open.size()) {
        return nullptr;
    }
    OpenDevice& entry = open[slot];
    // A slot emptied by closing, or by its driver's removal, is refused like an unknown handle.
    return entry.driver != nullptr ? &entry : nullptr;
}

} // namespace

void registerDeviceDriver(DeviceDriver* driver) {
    auto& drivers = registry().drivers;
    // The newest driver goes to the front and is asked first, so it takes precedence over earlier
    // ones serving the same name.
    drivers.insert(drivers.begin(), driver);
}

void unregisterDeviceDriver(DeviceDriver* driver) {
    auto& drivers = registry().drivers;
    drivers.erase(std::remove(drivers.begin(), drivers.end(), driver), drivers.end());
    // Handles open on this driver become invalid here, without a closeDevice call to it.
    for (auto& entry : registry().openDevices) {
        if (entry.driver == driver) {
            entry = OpenDevice{};
        }
    }
}

DeviceHandle openDevice(const char* name) {
    if (name == nullptr) {
        return kInvalidDeviceHandle;
    }
    const std::string deviceName(name);
    for (DeviceDriver* driver : registry().drivers) {
        if (!driver->servesDevice(deviceName)) {
            continue;
        }
        const int deviceId = driver->openDevice(deviceName);
        // The first driver that serves the name decides: if it fails, no later one is tried.
        if (deviceId < 0) {
            return kInvalidDeviceHandle;
        }
        auto& open = registry().openDevices;
        // Slots are reused, not erased, since erasing would shift the other handles: with 1, 2 and
        // 3 open, closing 2 makes the next open return 2.
        auto freeSlot = std::find_if(open.begin(), open.end(), [](const OpenDevice& entry) {
            return entry.driver == nullptr;
        });
        if (freeSlot == open.end()) {
            open.push_back(OpenDevice{driver, deviceId});
            return static_cast<DeviceHandle>(open.size());
        }
        *freeSlot = OpenDevice{driver, deviceId};
        return static_cast<DeviceHandle>(freeSlot - open.begin()) + 1;
    }
    return kInvalidDeviceHandle;
}

bool deviceIoControl(DeviceHandle handle, std::uint32_t code, const void* in, std::uint32_t inSize,
                     void* out, std::uint32_t outSize, std::uint32_t* bytesReturned) {
    OpenDevice* device = findOpenDevice(handle);
    if (device == nullptr) {
        return false;
    }
    // Gives the driver a place for the count even when the caller passes null.
    std::uint32_t ignored = 0;
    return device->driver->control(device->deviceId, code, in, inSize, out, outSize,
                                   bytesReturned != nullptr ? bytesReturned : &ignored);
}

bool closeDevice(DeviceHandle handle) {
    OpenDevice* device = findOpenDevice(handle);
    if (device == nullptr) {
        return false;
    }
    device->driver->closeDevice(device->deviceId);
    *device = OpenDevice{};
    return true;
}

} // namespace qxplatform
