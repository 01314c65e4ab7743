/*
 * Lets a drive session read back what the analytics service has recorded. The op takes the
 * delivered records from the service and turns each into JSON, in the order they came.
 */
#include "platform/automation/AnalyticsOps.h"

#include "platform/automation/DriveSession.h"
#include "platform/core/Engine.h"
#include "platform/services/JsonLinesAnalyticsService.h"
#include "platform/services/Services.h"

namespace vm {

using nlohmann::json;

namespace {

json recordJson(const AnalyticsRecord& record) {
  if (record.kind == AnalyticsRecord::Kind::Property) return {{"property", record.name}, {"value", record.value}};
  json params = json::array();
  // Each parameter becomes a [name, value] array, which keeps the order and lets a name occur
  // twice.
  for (const auto& [name, value] : record.params) params.push_back({name, value});
  return {{"name", record.name}, {"params", std::move(params)}};
}

}  // namespace

void registerAnalyticsOps(DriveSession& session) {
  Engine& engine = session.engine();
  session.addOp("events", [&engine](const json&) {
    // Only this kind of service can be read back; with another one the request is answered with an
    // error.
    auto* service = dynamic_cast<JsonLinesAnalyticsService*>(engine.services().analytics.get());
    if (!service) throw DriveError("the analytics service of this run keeps no record of its events");
    json events = json::array();
    for (const auto& record : service->takeDelivered()) events.push_back(recordJson(record));
    return json{{"events", std::move(events)}};
  });
}

}  // namespace vm
