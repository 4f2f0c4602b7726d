#pragma once

#include <string>
#include <sys/types.h>

namespace app {

// An X server of its own (Xvfb) for runs that need a display but have none: tests and
// benchmarks of the desktop front end. The server picks a free display number itself; DISPLAY
// is set to it while this object lives and put back afterwards.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts `Xvfb -displayfd` with a screen of `width` x `height`; false with `error` set when
    // Xvfb is missing or does not come up within a few seconds.
    bool start(int width, int height, std::string& error);
    void stop();
    bool running() const { return pid_ > 0; }
    // ":93"
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

} // namespace app
