#pragma once

// The application's download queue. Not done yet: the queue itself, so
// there is no instance to delete at exit.
class OvDownloadManager
{
public:
    OvDownloadManager() = delete;

    static void destroy();
};
