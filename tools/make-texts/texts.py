"""The game's texts: every text key with its Vietnamese and English text.

A '%' in a text is a placeholder that the language switcher fills with the
next argument ("%%" gives a percent sign). Keys the code builds or names are
listed first, then the keys the scene files give their labels and buttons
through the "multilingual_key" property, one block per screen.
"""

TEXTS = {
    # Info dialog: its two buttons and the notices the code opens it with.
    "info_dialog_ok": ("Đồng ý", "OK"),
    "info_dialog_yes": ("Có", "Yes"),
    "info_dialog_no": ("Không", "No"),
    "info_dialog_no_ads": ("Hiện chưa có video nào. Bạn vui lòng thử lại sau nhé.",
                           "No video is available right now. Please try again later."),
    "info_dialog_abort_game": ("Bạn còn một ván chưa chơi xong. Bỏ ván này sẽ bị phạt % chip. "
                               "Bạn có muốn bỏ ván không?",
                               "You have an unfinished game. Leaving it costs % chips. "
                               "Do you want to leave it?"),
    "info_dialog_values_reset": ("Một phần dữ liệu đã lưu không đọc được và đã được đặt lại.",
                                 "Some of your saved data could not be read and has been reset."),
    "received_money_with_amount": ("Chúc mừng! Bạn nhận được % chip.",
                                   "Well done! You received % chips."),

    # Settings: the on/off and difficulty buttons.
    "option_on": ("Bật", "On"),
    "option_off": ("Tắt", "Off"),
    "difficulty_1": ("Rất dễ", "Very easy"),
    "difficulty_2": ("Dễ", "Easy"),
    "difficulty_3": ("Vừa", "Normal"),
    "difficulty_4": ("Khó", "Hard"),
    "difficulty_5": ("Rất khó", "Very hard"),

    # Player names: the six built-in opponents, the user, and any other name.
    "player_name_0": ("Bảo", "Brad"),
    "player_name_1": ("Khang", "Kevin"),
    "player_name_2": ("Vũ", "Wayne"),
    "player_name_3": ("Dũng", "Jesse"),
    "player_name_4": ("Tú", "Taylor"),
    "player_name_5": ("Mai", "Emma"),
    "player_name_me": ("Bạn", "You"),
    "null": ("Người chơi", "Player"),

    # Statistics dialog rows.
    "statistics_dialog_wins": ("Số ván thắng", "Wins"),
    "statistics_dialog_losses": ("Số ván thua", "Losses"),
    "statistics_dialog_chopped_twos": ("Số lần chặt heo", "Twos chopped"),
    "statistics_dialog_instant_wins": ("Số lần tới trắng", "Instant wins"),

    # Cross-promotion titles: the maker's other card games.
    "promote_title_quilmor": ("Phỏm Quilmor", "Quilmor Rummy"),
    "promote_title_zorin": ("Xì tố Zorin", "Zorin Poker"),
    "promote_title_brex": ("Mậu binh Brex", "Brex Chinese Poker"),
    "promote_title_yulpet": ("Sâm lốc Yulpet", "Yulpet Sam"),

    # ---- scene files ------------------------------------------------------

    # launch-scene
    "launch_loading": ("Đang tải...", "Loading..."),

    # common/ExpandedMenu
    "menu_settings": ("Cài đặt", "Settings"),
    "menu_leaderboard": ("Bảng xếp hạng", "Leaderboard"),
    "menu_achievements": ("Thành tích", "Achievements"),
    "menu_more_games": ("Trò chơi khác", "More games"),
    "menu_fan_page": ("Trang cộng đồng", "Fan page"),
    "menu_rating": ("Đánh giá", "Rate us"),
    "menu_help": ("Hướng dẫn", "Help"),

    # settings-dialog/SettingsDialog
    "settings_title": ("Cài đặt", "Settings"),
    "settings_avatar": ("Ảnh đại diện", "Avatar"),
    "settings_background": ("Hình nền", "Table"),
    "settings_card_front": ("Mặt bài", "Card faces"),
    "settings_card_back": ("Lưng bài", "Card backs"),
    "settings_remaining_cards": ("Hiện số lá còn lại", "Show cards left"),
    "settings_sound": ("Âm thanh", "Sound"),
    "settings_music": ("Nhạc nền", "Music"),
    "settings_language": ("Ngôn ngữ", "Language"),
    "settings_difficulty": ("Độ khó", "Difficulty"),

    # common/BettingDialog
    "betting_title": ("Chọn bàn chơi", "Choose a table"),
    "betting_choose_room": ("Chọn phòng", "Choose a room"),
    "betting_room_1": ("Nghiệp dư", "Amateur"),
    "betting_room_2": ("Chuyên nghiệp", "Professional"),
    "betting_room_3": ("Đại gia", "High roller"),
    "betting_room_4": ("Tỉ phú", "Billionaire"),
    "betting_table": ("Bàn", "Table"),
    "betting_stake": ("Mức cược", "Stake"),
    "betting_your_chips": ("Chip của bạn", "Your chips"),
    "betting_return": ("Quay lại", "Back"),

    # common/MoneyDialog
    "money_title": ("Hết chip", "Out of chips"),
    "money_message": ("Bạn không còn đủ chip để vào bàn. Chọn một cách để có thêm chip:",
                      "You don't have enough chips for a table. Pick a way to get more:"),
    "money_play": ("Chơi ngay", "Play now"),
    "money_watch_video": ("Xem video", "Watch a video"),

    # common/DailyRewardDialog
    "daily_reward_title": ("Quà mỗi ngày", "Daily reward"),
    "daily_reward_message": ("Quay lại mỗi ngày để nhận nhiều chip hơn!",
                             "Come back every day for more chips!"),
    "daily_reward_receive": ("Nhận quà", "Claim"),
    "daily_reward_next": ("Quà tiếp theo sau", "Next reward in"),

    # game-scene/GameScene
    "game_continue": ("Chơi tiếp", "Continue"),
    "game_back_home": ("Về sảnh", "Lobby"),

    # home-scene/layers/StatisticsDialog
    "statistics_dialog_title": ("Thống kê", "Statistics"),

    # common/AppRateDialog
    "app_rate_title": ("Đánh giá trò chơi", "Rate the game"),
    "app_rate_message": ("Bạn thấy trò chơi hay chứ? Hãy dành một phút đánh giá để ủng hộ "
                         "chúng tôi nhé!",
                         "Enjoying the game? Please take a moment to rate it. Thank you!"),
    "app_rate_rate": ("Đánh giá ngay", "Rate now"),
    "app_rate_remind": ("Để sau", "Later"),
    "app_rate_decline": ("Không, cảm ơn", "No, thanks"),

    # common/NotifyDialog
    "notify_title": ("Thông báo", "Notice"),
    "notify_update_message": ("Đã có phiên bản mới. Hãy cập nhật để tiếp tục chơi.",
                              "A new version is available. Please update to keep playing."),
    "notify_try": ("Cập nhật", "Update"),
    "notify_no": ("Để sau", "Later"),

    # common/ExitDialog
    "exit_title": ("Thoát", "Exit"),
    "exit_message": ("Bạn có chắc muốn thoát trò chơi không?",
                     "Do you really want to leave the game?"),

    # home-scene/layers/CrossPromotionLayer
    "promote_more_games": ("Trò chơi khác", "More games"),

    # game-scene/GameScene: the ranking board of the score mode
    "ranking_title": ("Bảng điểm", "Scores"),
    "ranking_total": ("Tổng", "Total"),
    "ranking_this_game": ("Ván này", "This game"),
}

LANGUAGES = (("vi", 0), ("en", 1))
