#pragma once

#include <stdexcept>
#include <string>

namespace base {

// An error with a message for the user; the default error handler shows it in the error box.
class AppError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace base
