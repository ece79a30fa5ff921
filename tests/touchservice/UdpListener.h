#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

// A UDP socket on 127.0.0.1 that the tests read the sender's datagrams from.
class UdpListener
{
public:
    // port 0 takes a free port.
    explicit UdpListener(int port = 0)
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0)
            throw std::runtime_error("cannot make a UDP socket");
        // Room for a few bundles of the largest size.
        const int bufferSize = 1 << 20;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof bufferSize);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) < 0) {
            ::close(m_fd);
            throw std::runtime_error("cannot listen on UDP port 127.0.0.1:" + std::to_string(port)
                                     + " (is it in use?)");
        }
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~UdpListener() { ::close(m_fd); }

    UdpListener(const UdpListener &) = delete;
    UdpListener &operator=(const UdpListener &) = delete;

    int port() const { return m_port; }

    // The next datagram, or an empty vector when none came within the wait.
    std::vector<unsigned char> receive(int timeoutMs = 5000)
    {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return {};
        std::vector<unsigned char> data(70000);
        const ssize_t n = ::recv(m_fd, data.data(), data.size(), 0);
        data.resize(n > 0 ? std::size_t(n) : 0);
        return data;
    }

    // Sends a datagram to this listener from another socket, as a marker
    // that everything sent before it has arrived.
    void sendMarker() const
    {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(m_port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const char marker[] = "marker";
        ::sendto(fd, marker, sizeof marker, 0, reinterpret_cast<sockaddr *>(&address),
                 sizeof address);
        ::close(fd);
    }

    static bool isMarker(const std::vector<unsigned char> &data)
    {
        return data.size() == 7 && std::string(data.begin(), data.end() - 1) == "marker";
    }

private:
    int m_fd = -1;
    int m_port = 0;
};
