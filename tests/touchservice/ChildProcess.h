/*
 * Forks and execs a program and gathers what it prints in m_output. The constructor keeps the read
 * end of the pipe, and readSome() is the one place that takes bytes from it, for both
 * waitForOutput() and wait(). m_exited tells that the child has been reaped, which happens once,
 * in running() or wait().
 */
#pragma once

// Runs an outside program for a test, with its standard output and error
// read back through one pipe.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

class ChildProcess
{
public:
    explicit ChildProcess(const std::vector<std::string> &arguments)
    {
        int fds[2];
        // On failure m_pid and m_fd stay -1 and started() is false. The copies dup2 makes lose the
        // close-on-exec flag, so the program keeps descriptors 1 and 2 but not the pipe's own two.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(fds[1], 1);
            ::dup2(fds[1], 2);
            std::vector<char *> argv;
            for (const std::string &a : arguments)
                argv.push_back(const_cast<char *>(a.c_str()));
            // execvp needs the list to end in a null pointer.
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        m_fd = fds[0];
    }

    ~ChildProcess()
    {
        // The kill comes before wait(), which would otherwise read on for as long as the child
        // keeps printing.
        if (m_pid > 0 && !m_exited) {
            ::kill(m_pid, SIGKILL);
            wait();
        }
        if (m_fd >= 0)
            ::close(m_fd);
    }

    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool started() const { return m_pid > 0; }
    const std::string &output() const { return m_output; }

    // Reads output until it holds text or the wait is over.
    bool waitForOutput(const std::string &text, int timeoutMs = 10000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (m_output.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readSome(int(left.count())))
                return m_output.find(text) != std::string::npos;
        }
        return true;
    }

    bool running()
    {
        if (m_exited)
            return false;
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // The status can be collected only once, so it is kept for a later wait().
            m_exited = true;
            m_status = status;
        }
        return !m_exited;
    }

    void signal(int number) { ::kill(m_pid, number); }

    // Waits for the end, reads the rest of the output and gives the exit code
    // (or -1 when a signal ended it).
    int wait()
    {
        // Emptying the pipe comes first, because a child blocked on a full pipe would never exit.
        // The loop ends at end of file, on an error or after 10 seconds of silence.
        while (readSome(10000)) {
        }
        if (!m_exited) {
            ::waitpid(m_pid, &m_status, 0);
            m_exited = true;
        }
        // A program that could not be executed gives 127, from the _exit in the constructor.
        return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
    }

    static bool inPath(const std::string &program)
    {
        const char *path = std::getenv("PATH");
        std::stringstream dirs(path ? path : "");
        std::string dir;
        while (std::getline(dirs, dir, ':')) {
            if (::access((dir + "/" + program).c_str(), X_OK) == 0)
                return true;
        }
        return false;
    }

private:
    bool readSome(int timeoutMs)
    {
        if (m_fd < 0)
            return false;
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        // Zero means that every write end is closed; poll reports that hang-up as ready too.
        if (n <= 0)
            return false;
        m_output.append(buffer, std::size_t(n));
        return true;
    }

    pid_t m_pid = -1;
    int m_fd = -1;
    bool m_exited = false;
    int m_status = 0;
    std::string m_output;
};
