/*
 * Exercises a store that gathers opened addresses: append adds a delivery's texts at the end, and
 * take_all hands over what has gathered and leaves the store empty. One test runs on a single
 * thread and fixes order and repeats. The other lets three threads append while a fourth takes,
 * then checks that deliveries stayed in one piece and none went missing.
 */
#include "lib/opened_urls.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace app_lib {
namespace {

using Urls = std::vector<std::string>;

TEST(OpenedUrlsTest, KeepsEveryDeliveryInOrderUntilTaken) {
  OpenedUrls store;
  EXPECT_EQ(store.take_all(), Urls{});
  // An empty delivery adds nothing, and extra.csv, opened twice, must come back twice.
  store.append({"file:///home/quiz/Pub%20Night.kqquiz", "file:///home/quiz/extra.csv"});
  store.append({});
  store.append({"file:///home/quiz/extra.csv", "https://kettlequarry.example/"});
  EXPECT_EQ(store.take_all(), (Urls{"file:///home/quiz/Pub%20Night.kqquiz", "file:///home/quiz/extra.csv",
                                    "file:///home/quiz/extra.csv", "https://kettlequarry.example/"}));
  EXPECT_EQ(store.take_all(), Urls{}) << "a second take with nothing opened between answers nothing";
  store.append({"file:///home/quiz/later.kqquiz"});
  EXPECT_EQ(store.take_all(), Urls{"file:///home/quiz/later.kqquiz"});
}

// A delivery lands whole: a take sees all of its texts together, or none of them.
TEST(OpenedUrlsTest, TakesNeverSplitADelivery) {
  constexpr std::size_t sender_count = 3;
  constexpr std::size_t deliveries = 300;
  constexpr std::size_t urls_per_delivery = 5;
  OpenedUrls store;
  std::atomic<bool> delivering = true;
  std::vector<Urls> takes;
  std::thread taker([&] {
    while (delivering) takes.push_back(store.take_all());
  });
  std::vector<std::thread> senders;
  for (std::size_t sender = 0; sender < sender_count; ++sender) {
    senders.emplace_back([&store, sender] {
      for (std::size_t delivery = 0; delivery < deliveries; ++delivery) {
        Urls urls;
        for (std::size_t index = 0; index < urls_per_delivery; ++index)
          urls.push_back(std::to_string(sender) + "-" + std::to_string(delivery) + "-" + std::to_string(index));
        store.append(urls);
      }
    });
  }
  for (auto& sender : senders) sender.join();
  // The flag falls after the last append. The taker may stop before seeing that append, so a final
  // take collects the rest, once the join has made takes free to use here.
  delivering = false;
  taker.join();
  takes.push_back(store.take_all());

  std::size_t total = 0;
  for (const Urls& take : takes) {
    // A fatal check, because the loop below reads five texts from each start.
    ASSERT_EQ(take.size() % urls_per_delivery, 0U);
    for (std::size_t start = 0; start < take.size(); start += urls_per_delivery) {
      // A group starting with "2-17-0" gives the prefix "2-17-", so the next four must end in 1 to
      // 4.
      const std::string delivery = take[start].substr(0, take[start].rfind('-') + 1);
      for (std::size_t index = 0; index < urls_per_delivery; ++index)
        ASSERT_EQ(take[start + index], delivery + std::to_string(index));
    }
    total += take.size();
  }
  // 3 * 300 * 5 = 4500 texts.
  EXPECT_EQ(total, sender_count * deliveries * urls_per_delivery);
}

}  // namespace
}  // namespace app_lib
