#pragma once

#include <sys/types.h>
#include <vector>

namespace test_support {

// For its lifetime this process reaches files as the user "nobody" (user and group 65534, no
// other groups): the tests run as root, whom permission bits never stop, so a write that the
// system refuses needs a user whom they do. Only the effective ids change; the real ones stay
// root's, so the destructor can take root's back. A process that is not root keeps its own.
class UnprivilegedUser {
public:
    UnprivilegedUser();
    ~UnprivilegedUser();
    UnprivilegedUser(const UnprivilegedUser&) = delete;
    UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

    // The user's ids, for files that it should own.
    static constexpr uid_t kUser = 65534;
    static constexpr gid_t kGroup = 65534;

private:
    bool switched_ = false;
    std::vector<gid_t> groups_;
};

} // namespace test_support
