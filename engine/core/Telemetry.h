#pragma once
// Nightwake collects nothing. The switches a commercial engine would offer for usage analytics
// and performance reports exist here only so that start-up can turn them off explicitly; each
// call is recorded, in order, so tests can see what start-up did.
#include <string>
#include <vector>

namespace nw::telemetry {

void DisableUsageAnalytics();
void DisableDeviceStatistics();
void DisableAnalyticsOnStartup();
void LimitUserTracking();
void DisablePerformanceReporting();
// The calls made so far, by name, in order.
const std::vector<std::string>& calls();

}  // namespace nw::telemetry
