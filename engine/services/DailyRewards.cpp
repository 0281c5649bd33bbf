/*
 * Works out which day of a reward streak can be claimed, from the last claim's day and time kept
 * in the preferences, and shows it in a window. Awake loads the stored state, and CheckRewards
 * derives availableReward from it on load, at each update, after a claim and after a skipped day.
 * ClaimPrize tells its listeners first and stores the claim afterwards. The window keeps no claim
 * state of its own: its buttons pass the call on to DailyRewards, and Refresh redraws from there.
 */
#include "engine/services/DailyRewards.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/WallClock.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

namespace engine {

namespace {

// Seconds stored as text, read into lo..hi: a time or an offset beyond the clock's range would
// overflow the sums of the clock.
std::int64_t ReadSeconds(const char* key, std::int64_t lo, std::int64_t hi) {
    const std::string text = PlayerPrefs::GetString(key, "0");
    std::int64_t seconds = 0;
    try {
        // stoll throws when the text does not start with a number or the number does not fit;
        // either way the caller gets 0.
        seconds = std::stoll(text);
    } catch (...) {
        Debug::LogWarning(std::string("DailyRewards: \"") + key + "\" holds no time; it counts as none");
        return 0;
    }
    const std::int64_t inRange = std::clamp(seconds, lo, hi);
    if (inRange != seconds)
        Debug::LogWarning(std::string("DailyRewards: \"") + key + "\" holds " + text + ", outside " +
                          std::to_string(lo) + ".." + std::to_string(hi) + "; it is read as " +
                          std::to_string(inRange));
    return inRange;
}

}  // namespace

void DailyRewards::Awake() {
    lastReward = PlayerPrefs::GetInt(kLastRewardKey, 0);
    lastRewardTime = ReadSeconds(kLastClaimTimeKey, 0, WallClock::kLatest);
    debugTime = ReadSeconds(kDebugTimeKey, -WallClock::kLatest, WallClock::kLatest);
    CheckRewards();
}

std::int64_t DailyRewards::Now() const {
    // Held in the range that ReadSeconds accepts for a claim time, so a time saved by
    // StoreClaimTime reads back unchanged.
    return std::clamp<std::int64_t>(WallClock::Now() + debugTime, 0, WallClock::kLatest);
}

void DailyRewards::CheckRewards() {
    const int count = static_cast<int>(rewards.size());
    // Leaving here for an empty table also keeps the modulo below from dividing by zero.
    if (count == 0) {
        availableReward = 0;
        return;
    }
    // A claim counts only when both its day and its time are stored; otherwise the streak starts
    // at day 1.
    if (lastReward <= 0 || !PlayerPrefs::HasKey(kLastClaimTimeKey)) {
        availableReward = 1;
        return;
    }
    const std::int64_t now = Now();
    if (lastRewardTime > now) {
        // A claim ahead of the clock: the clock was set back. It counts as a claim made now, so the
        // wait is a day at most, however far ahead the stored time lies.
        Debug::LogWarning("DailyRewards: the last claim lies " + std::to_string(lastRewardTime - now) +
                          " s ahead of the clock; it counts as made now");
        // Saving the corrected time starts the day's wait here and keeps the warning from
        // repeating at every update.
        lastRewardTime = now;
        PlayerPrefs::SetString(kLastClaimTimeKey, std::to_string(lastRewardTime));
    }
    const std::int64_t elapsed = now - lastRewardTime;
    // With 7 rewards and day 3 claimed, nothing is open up to 86399 s, day 4 (3 % 7 + 1) from
    // 86400 s, and day 1 from 172800 s. After day 7, 7 % 7 + 1 leads back to day 1.
    if (elapsed < kDay) availableReward = 0;
    else if (elapsed < 2 * kDay) availableReward = lastReward % count + 1;
    else availableReward = 1;
}

std::int64_t DailyRewards::SecondsToNextReward() const {
    if (availableReward > 0 || !PlayerPrefs::HasKey(kLastClaimTimeKey)) return 0;
    const std::int64_t left = lastRewardTime + kDay - Now();
    return left > 0 ? left : 0;
}

void DailyRewards::ClaimPrize() {
    // Copied first, so that the event and the stored day agree even if a listener changes
    // availableReward.
    const int day = availableReward;
    if (day < 1) {
        Debug::LogWarning("DailyRewards: today's reward is claimed already");
        return;
    }
    onClaimPrize.Invoke(day);
    StoreLastReward(day);
    StoreClaimTime();
    CheckRewards();
}

void DailyRewards::StoreLastReward(int day) {
    lastReward = day;
    PlayerPrefs::SetInt(kLastRewardKey, day);
}

void DailyRewards::StoreClaimTime() {
    lastRewardTime = Now();
    PlayerPrefs::SetString(kLastClaimTimeKey, std::to_string(lastRewardTime));
    // The claim time includes the offset, so both are saved together; without the offset, the
    // claim could lie ahead of the clock after a restart.
    PlayerPrefs::SetString(kDebugTimeKey, std::to_string(debugTime));
}

void DailyRewards::NextDay() {
    // One step after a claim opens the next day; a second step without claiming makes two days and
    // restarts the streak.
    debugTime = std::min(debugTime + kDay, WallClock::kLatest);
    PlayerPrefs::SetString(kDebugTimeKey, std::to_string(debugTime));
    CheckRewards();
}

std::string DailyRewardsWindow::Countdown(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    // Hours do not wrap at 24: 85400 s gives 23:43:20 and 90000 s gives 25:00:00.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

void DailyRewardsWindow::Start() {
    if (DailyRewards* r = rewards.get()) {
        Ref<DailyRewardsWindow> self(this);
        // The listener is not removed here, so it checks its reference to the window before each
        // use.
        r->onClaimPrize.AddListener([self](int) {
            if (self) self->Refresh();
        });
    }
    Refresh();
}

void DailyRewardsWindow::OnEnable() { onOpen.Invoke(); }

void DailyRewardsWindow::Claim() {
    if (DailyRewards* r = rewards.get()) r->ClaimPrize();
    Refresh();
}

void DailyRewardsWindow::NextDay() {
    if (DailyRewards* r = rewards.get()) r->NextDay();
    Refresh();
}

void DailyRewardsWindow::Close() {
    // Listeners run while the window's object has not yet been hidden by this call.
    onClose.Invoke();
    gameObject()->SetActive(false);
}

void DailyRewardsWindow::Refresh() {
    const DailyRewards* r = rewards.get();
    if (!r) return;
    const int available = r->availableReward;
    // The days of the streak claimed so far: all before today's, or up to the last one claimed.
    const int claimed = available > 0 ? available - 1 : r->lastReward;
    for (size_t i = 0; i < days.size(); ++i) {
        const DayView& v = days[i];
        const int day = static_cast<int>(i) + 1;
        if (v.title) v.title->text = "DAY " + std::to_string(day);
        // Rows beyond the reward table still get a title and state, but keep their reward text and
        // picture.
        if (i < r->rewards.size()) {
            const DailyReward& reward = r->rewards[i];
            if (v.reward)
                v.reward->text = reward.CarIds != 0 ? reward.unit : std::to_string(reward.reward) + " " + reward.unit;
            if (v.picture) v.picture->sprite = reward.sprite;
        }
        if (v.state) v.state->text = day <= claimed ? "CLAIMED" : day == available ? "TODAY" : "";
    }
    if (Text* status = statusText.get())
        status->text = available > 0 ? "CLAIM YOUR DAY " + std::to_string(available) + " REWARD!"
                                     : "NEXT REWARD IN " + Countdown(r->SecondsToNextReward());
}

}  // namespace engine
