#pragma once
// Errors inside the core are values: a Result<T> holds either a value or an Error.

#include <string>
#include <utility>
#include <variant>

namespace velmo {

struct Error {
    std::string message;  // UTF-8, shown to the user after the system's own lead-in text
    int code = 0;         // errno where one applies, else 0
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}                // NOLINT: implicit by design
    Result(Error error) : state_(std::move(error)) {}            // NOLINT: implicit by design

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<T>(state_); }
    const T& value() const& { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Error& error() const { return std::get<Error>(state_); }
    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

private:
    std::variant<T, Error> state_;
};

class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : error_(std::move(error)), failed_(true) {}  // NOLINT: implicit by design

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return error_; }

private:
    Error error_;
    bool failed_ = false;
};

// For a series of steps that all run whatever befalls one of them: keeps the first failure, whose cause
// is the one worth telling (later ones often only follow from it).
inline void keepFirstFailure(Status& first, const Status& next) {
    if (first.ok() && !next.ok()) first = next;
}

// Where the system deliberately ignores a failure and goes on, the call site says so with this.
inline void ignoreFailure(const Status&) {}
template <class T>
inline void ignoreFailure(const Result<T>&) {}

}  // namespace velmo
