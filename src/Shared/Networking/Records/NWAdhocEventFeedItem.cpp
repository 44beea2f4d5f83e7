/*
 * Reads a special-event feed item in two layers: the base class takes its fields first, then a
 * local table takes the elimination fields from the same JSON object. Reset follows the same two
 * layers.
 */
#include "src/Shared/Networking/Records/NWAdhocEventFeedItem.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// The item's own fields, after those of every user feed item.
constexpr auto kAdhocFields = std::tuple{
    Wire(&NWAdhocEventFeedItem::EliminatedUsername, "eliminatedUsername"),
    Wire(&NWAdhocEventFeedItem::EliminatedPictureURL, "eliminatedPictureURL"),
    Wire(&NWAdhocEventFeedItem::EliminatedRank, "eliminatedRank"),
    Wire(&NWAdhocEventFeedItem::Round, "round"),
};

}  // namespace

void NWAdhocEventFeedItem::FromJson(const boost::json::value* jsonData) {
    // Returning before either layer runs leaves the earlier values of both untouched when there is
    // nothing to read.
    if (!X::HasValues(jsonData)) return;
    NWUserFeedItem::FromJson(jsonData);
    FieldTable::Read(*this, X::AsObject(jsonData), kAdhocFields);
}

void NWAdhocEventFeedItem::ResetState() {
    NWUserFeedItem::ResetState();
    FieldTable::ResetAll(*this, kAdhocFields);
}

}  // namespace Quorvel::Common::Networking
