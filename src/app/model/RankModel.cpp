/*
 * The sorting itself is sortByRank's; the records are reordered in place.
 */
#include "app/model/RankModel.h"

void RankModel::sortUserInfoByRankNun(std::vector<RankRecord>& records) { sortByRank(records); }
