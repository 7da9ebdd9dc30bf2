// The balance targets, checked on the reference resorts of tests/balance run by the headless
// runner on Mountain with fixed seeds: good management wins, carelessness loses, greed does
// not pay, accidents follow the crowd and the snow, every lift earns its place, and the
// loan, marketing and PR can each pay their way. Each resort runs once per test program; the
// tests share the day-by-day tables.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace vallorn {
namespace {

namespace fs = std::filesystem;

constexpr int kDays = 30;

struct SlopeDay {
    char colour = 'b';  // b blue, r red, k black
    double mean = 0, beginners = 0, intermediates = 0, pros = 0;
};

struct Day {
    int day = 0;
    long long cash = 0, profit = 0;
    double rating = 0;
    long long skiers = 0;
    double happy = 0;
    long long accidents = 0, bare = 0, deaths = 0, unhappy = 0, broke = 0;
    double idle = 0;
    std::map<int, long long> lifts;  // lift index -> rides that day
    std::map<int, SlopeDay> slopes;  // slope index -> who skied it
};

struct ResortRun {
    int status = -1;
    std::vector<Day> days;
    std::string report;  // the runner's JSON report
};

// One table row: twelve figures, then the lifts ("L0:12,L2:30") and slopes
// ("S1b:2.0/0.4/1.2/0.4,...") columns when there are any. A row that does not read so is
// left out, and the day count check below catches it.
bool ParseRow(const std::string& line, Day& d) {
    std::istringstream in(line);
    if (!(in >> d.day >> d.cash >> d.profit >> d.rating >> d.skiers >> d.happy >> d.accidents >>
          d.bare >> d.deaths >> d.unhappy >> d.broke >> d.idle))
        return false;
    std::string column;
    while (in >> column) {
        std::istringstream items(column);
        std::string item;
        while (std::getline(items, item, ',')) {
            int index = 0;
            char colour = 0;
            if (item.size() > 1 && item[0] == 'L') {
                long long rides = 0;
                if (std::sscanf(item.c_str(), "L%d:%lld", &index, &rides) == 2)
                    d.lifts[index] = rides;
            } else if (item.size() > 1 && item[0] == 'S') {
                SlopeDay s;
                if (std::sscanf(item.c_str(), "S%d%c:%lf/%lf/%lf/%lf", &index, &colour, &s.mean,
                                &s.beginners, &s.intermediates, &s.pros) == 6) {
                    s.colour = colour;
                    d.slopes[index] = s;
                }
            }
        }
    }
    return true;
}

fs::path BalanceFile(const std::string& script) {
    return test::SourceRoot() / "tests" / "balance" / (script + ".actions");
}

// Runs the action script `file` on Mountain for 30 days with seed 1 and the runner arguments
// `args`, once per program for each `key`.
const ResortRun& RunOnce(const std::string& key, const fs::path& file,
                         const std::string& args = {}) {
    static std::map<std::string, ResortRun> cache;
    static test::TempDir dir;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const std::string name = std::to_string(cache.size());
    const fs::path table = dir / (name + ".txt"), report = dir / (name + ".json");
    const std::string cmd = std::string(VALLORN_SIM) + " run --level Mountain --seed 1 --days " +
                            std::to_string(kDays) + " --actions " + file.string() + " --table " +
                            table.string() + " --report " + report.string() + " --root " +
                            test::BuildRoot().string() + " " + args + " 2>/dev/null";
    ResortRun& r = cache[key];
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (fs::exists(report)) r.report = test::ReadText(report);
    if (fs::exists(table)) {
        std::istringstream lines(test::ReadText(table));
        std::string line;
        while (std::getline(lines, line)) {
            Day d;
            if (!line.empty() && line[0] != '#' && ParseRow(line, d)) r.days.push_back(d);
        }
    }
    return r;
}

const ResortRun& Resort(const std::string& script, const std::string& args = {}) {
    return RunOnce(script + " " + args, BalanceFile(script), args);
}

// The sensible resort with room to grow (two more parking lots, its loan kept) and `campaign`
// bought as it opens: the case in which a campaign pays, as the skiers it brings or draws fill
// the lots sooner. A single run's cash swings by a few thousand with the draws of who comes
// when, so this is the mean cash after four days over eight seeds.
double RoomyResortCash(const std::string& campaign) {
    constexpr int kSeeds = 8, kCampaignDays = 4;
    static test::TempDir dir;
    std::istringstream in(test::ReadText(BalanceFile("sensible")));
    std::string text, line;
    bool placed = false;
    while (std::getline(in, line)) {
        if (line.rfind("loan repay", 0) == 0) continue;
        if (!placed && line.rfind("wait ", 0) == 0) {
            text += "expect-ok on\nbuilding parking 192 226\nbuilding parking 204 218\n" +
                    campaign + "\nexpect-ok off\n";
            placed = true;
        }
        text += line + "\n";
    }
    std::string name = "roomy-" + (campaign.empty() ? "none" : campaign);
    std::replace(name.begin(), name.end(), ' ', '-');
    const fs::path file = dir / (name + ".actions");
    test::WriteText(file, text);
    double sum = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        const std::string args =
            "--days " + std::to_string(kCampaignDays) + " --seed " + std::to_string(seed);
        const ResortRun& r = RunOnce(name + " " + args, file, args);
        EXPECT_EQ(r.status, 0) << name << ", seed " << seed;
        if (r.days.size() < size_t(kCampaignDays)) {
            ADD_FAILURE() << name << ", seed " << seed << ": " << r.days.size() << " days";
            return 0;
        }
        sum += double(r.days[kCampaignDays - 1].cash);
    }
    return sum / kSeeds;
}

// The resort ran to its end without a refused construction and wrote a row for each day.
void ExpectRan(const ResortRun& r, const std::string& name) {
    EXPECT_EQ(r.status, 0) << name << ": the script stopped or the run failed";
    ASSERT_GE(r.days.size(), size_t(kDays)) << name;
    for (size_t k = 0; k < r.days.size(); ++k) ASSERT_EQ(r.days[k].day, int(k) + 1) << name;
}

long long Total(const ResortRun& r, long long Day::*field) {
    return std::accumulate(r.days.begin(), r.days.begin() + kDays, 0LL,
                           [&](long long sum, const Day& d) { return sum + d.*field; });
}

double AccidentsPerSkierDay(const ResortRun& r) {
    return double(Total(r, &Day::accidents)) / double(std::max(1LL, Total(r, &Day::skiers)));
}

// The first of the 30 days on which `pred` holds, 0 when none.
template <class Pred>
int FirstDay(const ResortRun& r, Pred pred) {
    for (int k = 0; k < kDays; ++k)
        if (pred(r.days[k])) return k + 1;
    return 0;
}

// Every integer value of `key` in the runner's JSON, in order.
std::vector<long long> ReportInts(const std::string& json, const std::string& key) {
    std::vector<long long> values;
    const std::string field = "\"" + key + "\": ";
    for (auto at = json.find(field); at != std::string::npos; at = json.find(field, at + 1))
        values.push_back(std::atoll(json.c_str() + at + field.size()));
    return values;
}

long long ReportInt(const std::string& json, const std::string& key) {
    const auto at = json.find("\"" + key + "\": ");
    return at == std::string::npos ? 0 : std::stoll(json.substr(at + key.size() + 4));
}

TEST(Balance, EveryReferenceResortIsBuiltAndRunsItsThirtyDays) {
    for (const char* name : {"careless", "sensible", "greedy", "big"})
        ExpectRan(Resort(name), name);
}

TEST(Balance, GoodManagementWinsCarelessnessAndGreedLose) {
    const ResortRun& sensible = Resort("sensible");
    const ResortRun& careless = Resort("careless");
    const ResortRun& greedy = Resort("greedy");
    ExpectRan(sensible, "sensible");
    ExpectRan(careless, "careless");
    ExpectRan(greedy, "greedy");

    bool profitByDay5 = false;
    for (int k = 0; k < 5; ++k) profitByDay5 = profitByDay5 || sensible.days[k].profit > 0;
    EXPECT_TRUE(profitByDay5) << "the sensible resort makes no profit in its first five days";
    EXPECT_EQ(FirstDay(sensible, [](const Day& d) { return d.rating <= 50.0; }), 0)
        << "the sensible resort's rating falls to 50 % or below on that day";

    EXPECT_NE(FirstDay(careless, [](const Day& d) { return d.rating < 50.0; }), 0)
        << "the careless resort keeps its rating above 50 % for 30 days";

    // Greedy asks five times the default ticket price on every lift.
    const std::vector<long long> prices = ReportInts(sensible.report, "TicketPrice");
    const std::vector<long long> greedyPrices = ReportInts(greedy.report, "TicketPrice");
    ASSERT_FALSE(prices.empty());
    ASSERT_EQ(greedyPrices.size(), prices.size());
    for (size_t k = 0; k < prices.size(); ++k) EXPECT_EQ(greedyPrices[k], 5 * prices[k]) << k;
    EXPECT_LT(greedy.days[kDays - 1].cash, sensible.days[kDays - 1].cash)
        << "five times the prices earns more by day 30";
}

TEST(Balance, AccidentsFallWithSnowAndOneRescueBuildingCopes) {
    const ResortRun& sensible = Resort("sensible");
    const ResortRun& careless = Resort("careless");
    ExpectRan(sensible, "sensible");
    ExpectRan(careless, "careless");

    EXPECT_GT(AccidentsPerSkierDay(careless), AccidentsPerSkierDay(sensible))
        << "accidents per skier do not fall with snow making";
    EXPECT_EQ(FirstDay(sensible, [](const Day& d) { return d.deaths > 1; }), 0)
        << "more than one death a day in the sensible resort on that day";
}

TEST(Balance, EveryLiftCarriesRidersAndBeginnersKeepToTheEasySlopes) {
    const ResortRun& sensible = Resort("sensible");
    ExpectRan(sensible, "sensible");
    // From day 2, when the first arrivals have found the lifts.
    for (int k = 1; k < kDays; ++k) {
        ASSERT_FALSE(sensible.days[k].lifts.empty());
        for (const auto& [index, rides] : sensible.days[k].lifts)
            EXPECT_GT(rides, 0) << "lift " << index << ", day " << k + 1;
    }

    std::map<char, double> beginners;  // mean beginners on the slopes of each colour, summed
    for (int k = 0; k < kDays; ++k)
        for (const auto& [index, s] : sensible.days[k].slopes) beginners[s.colour] += s.beginners;
    EXPECT_TRUE(beginners.count('k')) << "the sensible resort has no black run";
    EXPECT_GT(beginners['b'], beginners['k']);
}

TEST(Balance, TheLoanOfTheNewPlayersTermsPaysItsWay) {
    const ResortRun& sensible = Resort("sensible");
    ExpectRan(sensible, "sensible");
    // The resort was built on the loan and paid its interest, and ends worth more than the
    // cash it started with.
    EXPECT_GT(ReportInt(sensible.report, "ParkLoanExpence"), 0);
    EXPECT_GT(sensible.days[kDays - 1].cash - ReportInt(sensible.report, "ParkLoan"), 50000);
}

// A resort that adds lifts and parking holds more skiers: the big resort, grown to thirteen
// lots, a six chairlift and two quads, reaches 600 skiers with a good rating and keeps both
// for the rest of the season (a crowd that outgrows its lifts leaves unhappy and drags the
// rating down; one that cannot find them stays small).
TEST(Balance, TheBigResortHolds600SkiersWithAGoodRating) {
    const ResortRun& big = Resort("big");
    ExpectRan(big, "big");
    const int day = FirstDay(big, [](const Day& d) { return d.skiers >= 600; });
    ASSERT_NE(day, 0)
        << "the big resort never holds 600 skiers; at most "
        << std::max_element(big.days.begin(), big.days.end(), [](const Day& a, const Day& b) {
               return a.skiers < b.skiers;
           })->skiers;
    for (size_t k = size_t(day - 1); k < big.days.size(); ++k) {
        EXPECT_GT(big.days[k].rating, 55.0) << "day " << k + 1;
        EXPECT_GT(big.days[k].skiers, 500) << "day " << k + 1;
    }
}

TEST(Balance, CampaignsPayWhenTheParkingHasRoom) {
    const double plain = RoomyResortCash("");
    EXPECT_GT(RoomyResortCash("marketing normal skiers"), plain);
    EXPECT_GT(RoomyResortCash("pr"), plain);
}

}  // namespace
}  // namespace vallorn
