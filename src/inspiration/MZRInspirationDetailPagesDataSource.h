#pragma once

#include "MZRCompleteListDataSource.h"

// The inspiration page's carousel articles for the article pager.
class MZRInspirationDetailPagesDataSource : public MZRCompleteListDataSource {};
