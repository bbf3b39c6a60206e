// A game-wide number that may be "not set" until some screen first gives it a value.
#pragma once

namespace sl {

class Var {
public:
    constexpr Var() = default;
    Var& operator=(int v) {
        v_ = v;
        set_ = true;
        return *this;
    }
    operator int() const { return v_; }  // NOLINT(google-explicit-constructor): reads like a number
    Var& operator+=(int d) { return *this = v_ + d; }
    Var& operator-=(int d) { return *this = v_ - d; }
    bool is_set() const { return set_; }

private:
    int v_ = 0;
    bool set_ = false;
};

}  // namespace sl
