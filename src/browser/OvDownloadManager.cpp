#include "browser/OvDownloadManager.h"

void OvDownloadManager::destroy() {}
