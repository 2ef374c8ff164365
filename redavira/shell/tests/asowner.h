// A save tried by the owner of the files it touches, in a child process: the
// superuser's child gives the files and folders named (and all inside them)
// to "nobody" and becomes that user, whom file and folder modes stop as they
// stop a person's own; any other user's child stays who it is. The parent
// gets back what the child said.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace astest {

// Runs say in a child and returns its words: the child first runs become
// (false: it could not become who it should, and says so).
inline std::string SayInChild(const std::function<bool()>& become, const std::function<std::string()>& say)
{
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe to the child";
    const pid_t child = ::fork();
    if (child < 0) return "no child";
    if (child == 0) {
        ::close(pipe[0]);
        const std::string said = become() ? say() : "could not become the folder's owner";
        const ssize_t wrote = ::write(pipe[1], said.data(), said.size());
        std::_Exit(wrote == ssize_t(said.size()) ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) said.append(buffer, size_t(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return said;
}

// Makes the calling process the user uid, group the same number, with no
// other groups.
inline bool BecomeUser(uid_t uid)
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(gid_t(uid)) == 0 && ::setuid(uid) == 0;
}

// Runs say in a child as the owner of owned (as the superuser itself when
// asSuperuser) and returns its words, or why it could not become the owner.
inline std::string SayAsOwner(const std::vector<std::filesystem::path>& owned,
                              const std::function<std::string()>& say, bool asSuperuser = false)
{
    return SayInChild(
        [&] {
            if (::geteuid() != 0 || asSuperuser) return true;
            const uid_t nobody = 65534;
            bool ok = true;
            for (const std::filesystem::path& p : owned) {
                ok = ok && ::lchown(p.c_str(), nobody, nobody) == 0;
                if (std::filesystem::is_directory(p))
                    for (const auto& e : std::filesystem::recursive_directory_iterator(p))
                        ok = ok && ::lchown(e.path().c_str(), nobody, nobody) == 0;
            }
            return ok && BecomeUser(nobody);
        },
        say);
}

}  // namespace astest
