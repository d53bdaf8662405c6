// Device requests by name, with the meanings the card library expects of the operating
// system: a handle of 0 or -1 is not a device, a failed request returns false.
#pragma once

#include "platform/export.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qxplatform {

using DeviceHandle = std::intptr_t;
inline constexpr DeviceHandle kInvalidDeviceHandle = -1;

inline bool isValidDeviceHandle(DeviceHandle handle) {
    return handle != 0 && handle != kInvalidDeviceHandle;
}

// What a driver offers for the devices it owns. A driver names its devices and answers
// requests for them; the registry hands out handles.
class QXPLATFORM_API DeviceDriver {
public:
    virtual ~DeviceDriver() = default;
    // Whether this driver serves the given device name.
    virtual bool servesDevice(const std::string& name) const = 0;
    // Opens a device; returns a driver-side id (>= 0), or -1 when it cannot be opened.
    virtual int openDevice(const std::string& name) = 0;
    // Carries out one I/O-control request, also one whose input and output are the same
    // buffer; false when it fails. bytesReturned is never null.
    virtual bool control(int deviceId, std::uint32_t code, const void* in, std::uint32_t inSize,
                         void* out, std::uint32_t outSize, std::uint32_t* bytesReturned) = 0;
    // Releases a device opened by openDevice.
    virtual void closeDevice(int deviceId) = 0;
};

// Registers a driver; the registry does not own it. Later registrations are asked first.
QXPLATFORM_API void registerDeviceDriver(DeviceDriver* driver);
QXPLATFORM_API void unregisterDeviceDriver(DeviceDriver* driver);

// Opens a device by name (read and write, exclusive); kInvalidDeviceHandle when no driver
// serves the name or the driver refuses it.
QXPLATFORM_API DeviceHandle openDevice(const char* name);

// One synchronous I/O-control request; false for an invalid handle or a failed request.
QXPLATFORM_API bool deviceIoControl(DeviceHandle handle, std::uint32_t code, const void* in,
                                    std::uint32_t inSize, void* out, std::uint32_t outSize,
                                    std::uint32_t* bytesReturned);

// The same request with one buffer for the input and the output (as the card library sends
// its packets) and no count of bytes returned.
inline bool deviceIoControlInPlace(DeviceHandle handle, std::uint32_t code, void* buffer,
                                   std::uint32_t size) {
    return deviceIoControl(handle, code, buffer, size, buffer, size, nullptr);
}

// Closes a handle; false when it is not an open device.
QXPLATFORM_API bool closeDevice(DeviceHandle handle);

} // namespace qxplatform
