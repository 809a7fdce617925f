/*
 * UpdaterCount counts live checkers: each constructor raises it and each destructor lowers it.
 * CreateUpdater returns no checker.
 */
#include "about/updater.h"

int UpdaterCount = 0;

std::unique_ptr<TUpdater> TUpdater::CreateUpdater() { return nullptr; }
TUpdater::TUpdater() { ++UpdaterCount; }
TUpdater::~TUpdater() { --UpdaterCount; }
std::string TUpdater::GetPage(const std::string&, const std::string&, int) { return {}; }
void TUpdater::CheckForUpdate(QWidget*, const std::string&, const std::string&,
                              const std::string&, const QString&) {}
