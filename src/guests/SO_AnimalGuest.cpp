/*
 * Looks up how much a guest likes a building or an item, with one search shared by both lists.
 */
#include "guests/SO_AnimalGuest.h"

namespace {

// Like needs only GetID() and LikeScore.
template <class Like>
int ScoreOf(const std::vector<Like>& likes, const std::string& id) {
    for (const Like& like : likes) {
        if (like.GetID() == id) {
            return like.LikeScore;
        }
    }
    return 0;
}

}  // namespace

int SO_AnimalGuest::GetBuildingScore(const std::string& buildingID) const {
    return ScoreOf(FavouriteBuilding, buildingID);
}

int SO_AnimalGuest::GetItemScore(const std::string& itemID) const {
    return ScoreOf(FavouriteItem, itemID);
}
