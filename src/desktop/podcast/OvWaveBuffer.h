#pragma once

#include <QtGlobal>

// One buffer of recorded sound: 16-bit PCM, two channels interleaved. The
// recorder owns the data; receivers of a buffer use it before they return.
struct OvWaveBuffer
{
    char *data = nullptr;
    quint32 bufferLength = 0;
    quint32 bytesRecorded = 0;
};
