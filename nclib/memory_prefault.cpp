#include "memory_prefault.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace palvane {

namespace {

// The helpers fault a buffer in steps of this size (whole pages), so that releasing a buffer waits
// at most for one step.
constexpr std::size_t kStepBytes = std::size_t{2} << 20;
// Faulting pages in is the kernel clearing them, at about the speed the pre-compiler fills
// them; two helpers keep ahead of it.
constexpr int kHelperThreads = 2;

class Prefaulter {
public:
    static Prefaulter& instance() {
        // Never destroyed: buffers may still be released while the process ends.
        static Prefaulter* const prefaulter = new Prefaulter;
        return *prefaulter;
    }

    void add(char* begin, std::size_t bytes, PrefaultOrder order) {
        // The kernel takes whole pages: the pages that lie within the buffer.
        const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const auto first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
        const auto end = (reinterpret_cast<std::uintptr_t>(begin) + bytes) / page * page;
        if (end <= first) {
            return;
        }
        const std::lock_guard lock(mutex_);
        pending_.push_back({reinterpret_cast<char*>(first), end - first, order, 0});
        for (; helpers_ < kHelperThreads; ++helpers_) {
            try {
                std::thread(&Prefaulter::run, this).detach();
            } catch (const std::system_error&) {
                break;
            }
        }
        if (helpers_ == 0) {
            // No thread to be had: the caller's thread faults its pages itself.
            pending_.clear();
            return;
        }
        wake_.notify_one();
    }

    void forget(char* begin, std::size_t bytes) {
        std::unique_lock lock(mutex_);
        const auto overlaps = [begin, bytes](const char* other, std::size_t otherBytes) {
            return other < begin + bytes && begin < other + otherBytes;
        };
        std::erase_if(pending_,
                      [&](const Range& range) { return overlaps(range.begin, range.bytes); });
        stepDone_.wait(lock, [&] {
            return std::none_of(busy_.begin(), busy_.end(),
                                [&](const Step& step) { return overlaps(step.begin, step.bytes); });
        });
    }

private:
    struct Step {
        char* begin;
        std::size_t bytes;
    };
    struct Range {
        char* begin;
        std::size_t bytes;
        PrefaultOrder order;
        std::size_t done;
    };

    Prefaulter() {
        // A child process has no helper threads and no steps under way; the lock is held over
        // the fork so that the state it copies is whole.
        pthread_atfork([] { instance().mutex_.lock(); }, [] { instance().mutex_.unlock(); },
                       [] {
                           Prefaulter& prefaulter = instance();
                           prefaulter.pending_.clear();
                           prefaulter.busy_.clear();
                           prefaulter.helpers_ = 0;
                           prefaulter.mutex_.unlock();
                       });
    }

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !pending_.empty(); });
            Range& range = pending_.front();
            const std::size_t step = std::min(kStepBytes, range.bytes - range.done);
            char* at = range.order == PrefaultOrder::kFromFront
                           ? range.begin + range.done
                           : range.begin + range.bytes - range.done - step;
            range.done += step;
            if (range.done == range.bytes) {
                pending_.pop_front();
            }
            busy_.push_back({at, step});
            lock.unlock();
            // Where the kernel cannot prefault, the caller's thread faults the pages itself.
            ::madvise(at, step, MADV_POPULATE_WRITE);
            lock.lock();
            std::erase_if(busy_, [at](const Step& done) { return done.begin == at; });
            stepDone_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable stepDone_;
    std::deque<Range> pending_;
    std::vector<Step> busy_; // the steps under way
    int helpers_ = 0;        // helper threads running
};

} // namespace

void prefaultInBackground(void* memory, std::size_t bytes, PrefaultOrder order) noexcept {
    if (memory == nullptr || bytes == 0) {
        return;
    }
    try {
        Prefaulter::instance().add(static_cast<char*>(memory), bytes, order);
    } catch (...) {
        // Prefaulting only saves time: without it the caller's thread faults the pages.
    }
}

void forgetPrefault(void* memory, std::size_t bytes) noexcept {
    try {
        Prefaulter::instance().forget(static_cast<char*>(memory), bytes);
    } catch (...) {
        // A lock that cannot be taken: the buffer goes anyway. Prefaulting pages that are no
        // longer mapped fails harmlessly, and it never changes the contents of other memory.
    }
}

} // namespace palvane
