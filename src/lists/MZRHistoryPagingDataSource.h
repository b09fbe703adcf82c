#pragma once

#include "MZRCompleteListDataSource.h"

// The flat list of a history handed to the article pager: every entry of the list, newest
// first, set by the screen before it opens the pager, also beyond the batches it shows.
class MZRHistoryPagingDataSource : public MZRCompleteListDataSource {};
