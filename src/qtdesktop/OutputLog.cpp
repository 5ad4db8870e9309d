// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtdesktop/OutputLog.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kb {

// Keeps the newest output in a ring whose size is fixed here. Append overwrites the oldest bytes
// once the ring is full, Text puts the two parts of the ring back in order, and WriteTo saves that
// text. The bytes kept begin at start_ and run on for size_, past the ring's end to its front if
// need be.
OutputLog::OutputLog(std::size_t Capacity) : ring_(Capacity) {}

void OutputLog::Append(std::string_view Bytes) {
    const std::size_t capacity = ring_.size();
    if (capacity == 0) {
        return;
    }
    // Input that fills the ring alone replaces everything, and only its tail is kept. Below this
    // point Bytes is shorter than the ring, so the copy wraps at most once.
    if (Bytes.size() >= capacity) {
        Bytes = Bytes.substr(Bytes.size() - capacity);
        std::copy(Bytes.begin(), Bytes.end(), ring_.begin());
        start_ = 0;
        size_ = capacity;
        return;
    }
    std::size_t end = (start_ + size_) % capacity;
    for (std::size_t done = 0; done < Bytes.size();) {
        const std::size_t piece = std::min(Bytes.size() - done, capacity - end);
        std::copy_n(Bytes.begin() + static_cast<std::ptrdiff_t>(done), piece,
                    ring_.begin() + static_cast<std::ptrdiff_t>(end));
        done += piece;
        end = (end + piece) % capacity;
    }
    const std::size_t total = size_ + Bytes.size();
    if (total > capacity) {
        // The start moves on by the number of bytes overwritten. With a capacity of 8, 6 bytes
        // kept from position 0 and 5 more added, the total is 11, so start_ becomes 3 and size_ 8.
        start_ = (start_ + total - capacity) % capacity;
        size_ = capacity;
    } else {
        size_ = total;
    }
}

std::string OutputLog::Text() const {
    std::string text;
    text.reserve(size_);
    // The part up to the ring's end is the older one; what remains, if anything, lies at the
    // front.
    const std::size_t first = std::min(size_, ring_.size() - start_);
    text.append(ring_.data() + start_, first);
    text.append(ring_.data(), size_ - first);
    return text;
}

int OutputLog::WriteTo(const std::string& File) const {
    const int descriptor = ::open(File.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return errno;
    }
    const std::string text = Text();
    int failure = 0;
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t written = ::write(descriptor, text.data() + done, text.size() - done);
        if (written < 0) {
            // A signal interrupted the call before it wrote anything, so the same bytes are tried
            // again.
            if (errno == EINTR) {
                continue;
            }
            failure = errno;
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    // Closing can report a failed write too, but an earlier error is kept as the cause.
    if (::close(descriptor) != 0 && failure == 0) {
        failure = errno;
    }
    return failure;
}

} // namespace kb
