#include <gtest/gtest.h>

#include "core/SO_ID.h"
#include "ponds/SO_PondID.h"
#include "world/SO_BuildingID.h"
#include "world/SO_DecorationID.h"

using namespace Mirewick;

// Identities loaded from different records must match on their strings alone: the destination a
// frog carries is compared with a building's identity that was never the same object.
TEST(IdentifierAssets, EqualWhenIdStringsMatch) {
    SO_BuildingID cafe("Cafe", "Cafe");
    SO_BuildingID renamed("Cafe", "Riverside Cafe");
    SO_BuildingID library("Library", "Cafe");
    EXPECT_TRUE(cafe.CompareID(renamed));
    EXPECT_TRUE(cafe == renamed);
    EXPECT_FALSE(cafe.CompareID(library));

    const SO_ID& asGeneric = renamed;
    EXPECT_TRUE(SO_ID("Cafe").CompareID(asGeneric));
    EXPECT_FALSE(cafe.CompareID(static_cast<const SO_ID*>(nullptr)));
}

TEST(IdentifierAssets, ComparisonIsOrdinal) {
    EXPECT_FALSE(SO_ID("cafe").CompareID(SO_ID("Cafe")));
    EXPECT_FALSE(SO_ID("Cafe ").CompareID(SO_ID("Cafe")));
    EXPECT_TRUE(SO_DecorationID("Bench", "A").CompareID(SO_DecorationID("Bench", "B")));
}

TEST(IdentifierAssets, PondIdentityComparesVariantId) {
    SO_PondID clear("clear", "Clear Pond");
    EXPECT_TRUE(clear.CompareID(SO_PondID("clear", "Other name")));
    EXPECT_FALSE(clear.CompareID(SO_PondID("lily", "Clear Pond")));
    EXPECT_FALSE(clear.CompareID(nullptr));
}
