// The sole owner of one resource (a handle, a heap block, a COM reference), closed when its owner
// goes. Each kind of resource is described once by its traits:
//
//   struct Traits {
//       using Value = ...;                    // what is held: a handle, a pointer
//       static Value invalid();               // what an empty owner holds
//       static bool close(Value value);       // gives a held value back; false when that failed
//   };
//
// The traits also decide what closing leaves in the thread's last error: the Win32 ones keep
// the error of the call before, which the caller may still report.
#pragma once

namespace vl::os {

template <typename Traits>
class Owner {
  public:
    using Value = typename Traits::Value;

    Owner() = default;
    explicit Owner(Value value) : value_(value) {}
    ~Owner() { reset(); }
    Owner(Owner&& other) noexcept : value_(other.release()) {}
    Owner& operator=(Owner&& other) noexcept {
        if (this != &other) {
            reset();
            value_ = other.release();
        }
        return *this;
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    Value get() const { return value_; }
    explicit operator bool() const { return value_ != Traits::invalid(); }

    // Where a creating call stores the new value; whatever was held is closed first.
    Value* receive() {
        reset();
        return &value_;
    }
    // The value becomes the caller's, who closes it or hands it to another owner.
    Value release() {
        const Value value = value_;
        value_ = Traits::invalid();
        return value;
    }
    // Closes what is held; true when nothing was held or it closed cleanly.
    bool reset() { return !*this || Traits::close(release()); }

  private:
    Value value_ = Traits::invalid();
};

}  // namespace vl::os
