#pragma once

#include "OscReader.h"
#include "UdpListener.h"

#include <gtest/gtest.h>

#include <vector>

// Every bundle that reached the listener before now, in order: a marker is
// sent to the listener and everything before it is read.
inline std::vector<OscBundle> bundlesSoFar(UdpListener &listener)
{
    listener.sendMarker();
    std::vector<OscBundle> bundles;
    for (;;) {
        const std::vector<unsigned char> datagram = listener.receive();
        if (datagram.empty()) {
            ADD_FAILURE() << "the marker datagram did not arrive";
            return bundles;
        }
        if (UdpListener::isMarker(datagram))
            return bundles;
        bundles.push_back(parseOscBundle(datagram));
    }
}

// The next bundle, waiting for it to come.
inline OscBundle nextBundle(UdpListener &listener)
{
    const std::vector<unsigned char> datagram = listener.receive();
    if (datagram.empty()) {
        ADD_FAILURE() << "no datagram arrived";
        return {};
    }
    return parseOscBundle(datagram);
}

using Texts = std::vector<std::string>;
