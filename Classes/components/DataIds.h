#pragma once

// The game's stored values: every setting, counter, chip balance and saved
// game is a typed value under one of these data ids, read and written through
// the toolkit's data layer (ux::get, ux::set, ux::getAndSet of a descriptor
// below). The preferences store answers each id with its default until it is
// written; the defaults live with the store (Preferences.cpp).
// The ids of the interface language (14) and the rating state (24) are
// described where their enumerations are defined.

#include "UXDataInfo.h"

#include <string>

namespace kartoval::data {

enum Id : unsigned int {
    Background = 0,
    CardFrontStyle = 1,
    CardBackStyle = 2,
    ShowCardCounts = 3,
    SoundEffects = 4,
    SavedScoreGame = 5,
    Wins = 6,
    Losses = 7,
    TwosChopped = 8,
    InstantWins = 9,
    Music = 10,
    Avatar = 11,
    DeveloperMode = 12,
    Language = 14,
    Launches = 15,
    Difficulty = 16,
    RatedVersion = 17,
    ChosenTable = 18,
    Money = 19,
    CountCardGameWaiting = 20,
    SavedCountCardGame = 21,
    LaunchesSinceVersionChange = 22,
    RatingReferenceTime = 23,
    RatingState = 24,
    BestPoints = 26,
    LaunchesSinceInterstitial = 29,
    DoublePoints = 30,
    DailyRewardReady = 35,
    DailyRewardDays = 36,
    LastDailyRewardTime = 37,
    DealsStarted = 38,
    LastId = 38,
};

using BackgroundInfo = ux::DataInfo<Background, unsigned int>;
using CardFrontStyleInfo = ux::DataInfo<CardFrontStyle, unsigned int>;
using CardBackStyleInfo = ux::DataInfo<CardBackStyle, unsigned int>;
using ShowCardCountsInfo = ux::DataInfo<ShowCardCounts, bool>;
using SoundEffectsInfo = ux::DataInfo<SoundEffects, bool>;
using SavedScoreGameInfo = ux::DataInfo<SavedScoreGame, std::string>;
using WinsInfo = ux::DataInfo<Wins, unsigned int>;
using LossesInfo = ux::DataInfo<Losses, unsigned int>;
using TwosChoppedInfo = ux::DataInfo<TwosChopped, unsigned int>;
using InstantWinsInfo = ux::DataInfo<InstantWins, unsigned int>;
using MusicInfo = ux::DataInfo<Music, bool>;
using AvatarInfo = ux::DataInfo<Avatar, unsigned int>;
// Kept in memory only: every launch starts with it off.
using DeveloperModeInfo = ux::DataInfo<DeveloperMode, bool>;
using LaunchesInfo = ux::DataInfo<Launches, unsigned int>;
using DifficultyInfo = ux::DataInfo<Difficulty, unsigned int>;
using RatedVersionInfo = ux::DataInfo<RatedVersion, std::string>;
// An index into the twelve stakes.
using ChosenTableInfo = ux::DataInfo<ChosenTable, unsigned int>;
// A seat's chips, keyed by the seat (0 the user, 1 to 3 the computer seats).
using MoneyInfo = ux::DataInfo<Money, long long, unsigned int>;
using CountCardGameWaitingInfo = ux::DataInfo<CountCardGameWaiting, bool>;
using SavedCountCardGameInfo = ux::DataInfo<SavedCountCardGame, std::string>;
using LaunchesSinceVersionChangeInfo = ux::DataInfo<LaunchesSinceVersionChange, unsigned int>;
// Seconds since the Unix epoch; reads as now until written.
using RatingReferenceTimeInfo = ux::DataInfo<RatingReferenceTime, long long>;
using BestPointsInfo = ux::DataInfo<BestPoints, int>;
using LaunchesSinceInterstitialInfo = ux::DataInfo<LaunchesSinceInterstitial, unsigned int>;
using DoublePointsInfo = ux::DataInfo<DoublePoints, bool>;
using DailyRewardReadyInfo = ux::DataInfo<DailyRewardReady, bool>;
using DailyRewardDaysInfo = ux::DataInfo<DailyRewardDays, int>;
// Seconds since the Unix epoch; reads as now until written.
using LastDailyRewardTimeInfo = ux::DataInfo<LastDailyRewardTime, long long>;
using DealsStartedInfo = ux::DataInfo<DealsStarted, int>;

} // namespace kartoval::data
