#pragma once

#include "MZRCompleteListDataSource.h"

// The article pager's list over the scan results: the entries that can be opened, set
// by the screen before it opens the pager.
class MZRCodeScannerResultsPagingDataSource : public MZRCompleteListDataSource {};
