/*
 * Each switch does no more than append its own name to one process-wide list, so a repeated call
 * adds a repeated entry.
 */
#include "engine/core/Telemetry.h"

namespace nw::telemetry {

namespace {
// Built on first use, so it is ready even for calls made during static initialisation.
std::vector<std::string>& Calls() {
  static std::vector<std::string> c;
  return c;
}
}  // namespace

void DisableUsageAnalytics() { Calls().push_back("DisableUsageAnalytics"); }
void DisableDeviceStatistics() { Calls().push_back("DisableDeviceStatistics"); }
void DisableAnalyticsOnStartup() { Calls().push_back("DisableAnalyticsOnStartup"); }
void LimitUserTracking() { Calls().push_back("LimitUserTracking"); }
void DisablePerformanceReporting() { Calls().push_back("DisablePerformanceReporting"); }
const std::vector<std::string>& calls() { return Calls(); }

}  // namespace nw::telemetry
