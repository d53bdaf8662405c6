// The library runs on one thread at a time. An export called while another thread is inside
// the library, or keeps a block list it built, is turned away at the door and does nothing
// (it returns its failure result), instead of working on the run state under the other
// thread's feet. A call re-entered on the thread that is inside (a message handler run during
// a library wait) goes in.
//
// A thread keeps the library from its first export until it leaves its outermost export with
// no block list left: the nodes that PChain hands out stay valid for the thread that built
// them, and no other thread can free them meanwhile.
#pragma once

namespace palvane {

class ExportDoor {
public:
    // How a call that goes in treats the thread's record of a call turned away.
    enum class Visit {
        kActs,       // a new call: the record is cleared
        kReadsError, // GetErrorInfo: the record is what it reports
    };

    explicit ExportDoor(Visit visit = Visit::kActs) noexcept;
    ~ExportDoor();
    ExportDoor(const ExportDoor&) = delete;
    ExportDoor& operator=(const ExportDoor&) = delete;

    // Whether the call went in; a call turned away must not touch the run state.
    bool entered() const { return entered_; }

private:
    bool entered_ = false;
};

// Whether the last export that this thread called was turned away at the door.
bool lastCallTurnedAway() noexcept;

// Runs body() when the call goes in; otherwise returns `turnedAway`.
template <typename Result, typename Body> Result throughDoor(Result turnedAway, Body&& body) {
    const ExportDoor door;
    return door.entered() ? body() : turnedAway;
}

// The same for an export without a result.
template <typename Body> void throughDoor(Body&& body) {
    const ExportDoor door;
    if (door.entered()) {
        body();
    }
}

} // namespace palvane
