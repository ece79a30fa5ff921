#include "browser/WBDownloadManager.h"

WBDownloadManager::WBDownloadManager(QWidget *parent)
    : QDialog(parent)
{
}
