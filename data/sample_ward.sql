-- The sample ward shipped in "拡張シフト表": a general ward of 20 members,
-- planned for May 2026. make_sample_ward runs these statements, in one
-- transaction, on a new copy of the first database. The ward is laid down
-- as it stood when April was stored; the line "-- @snapshot" stores its
-- conditions as April's snapshot, as the program does when it stores a
-- month; then May is planned.

-- The period (April, stored first), its description and the ward's
-- settings. The staffing window's quick fill takes the head counts by
-- weekday, a holiday's from the holiday column.
UPDATE T_PrimeData SET 作成年 = 2026, 作成月 = 4, 基準開始日 = 1, 作成開始日 = 1, 月日数 = 30,
  不可予約_曜日固定 = 0,
  概要 = '作成例：一般病棟（20名）',
  説明 = '一般病棟（リーダー6名、A班7名、B班7名）の2026年5月の例です。' || char(13, 10) ||
    '早番・日勤・遅番・夜勤の4交代で、夜勤の翌日は明けです。土日祝（5/3～5/6）は日勤を3名に減らしています。' || char(13, 10) ||
    '夜勤には毎日リーダーが1名以上入り、清水さんは夜勤をしません。希望休4件と研修日1件を予約済みです。' || char(13, 10) ||
    '4月の勤務表も保存してあり、前月末からの続きと過去の集計が見られます。' || char(13, 10) ||
    '「シフト表作成」を押すと5月の勤務表を作成します。';
UPDATE T_基本設定 SET 事業所名 = '作成例病棟', 休み記号 = '休', 休み色 = 15,
  連続勤務日数上限 = 5, 連続休み日数上限 = 3, 初期値使用 = -1, 過去累計使用 = -1;
UPDATE T_設定値 SET フラグNo基準 = 1, 最新シフト自動読込 = 0;
UPDATE T_プログラム設定値 SET 乱数系列 = -8;
UPDATE T_休日 SET 指定区分 = 2, 要員曜日指定休日指定 = -1;

-- Shift types. 日勤 has the number 1 but is shown after 早番. Masks below
-- are bits by number: 早 2, 日 1, 遅 4, 夜 8, 明 16, 希 32. Colours are
-- numbers of the palette.
INSERT INTO T_勤務種別表 ([No], 勤務名, 略称, 区分, 開始時刻, 終了時刻, 勤務時間, 色, 並び順,
    休憩開始, 休憩終了, 最適化加重, 緩和対象外, メモ) VALUES
  (2, '早番', '早', 1, '07:00:00', '15:45:00', 7.75, 39, 1, '11:30:00', '12:30:00', 0, 0, ''),
  (1, '日勤', '日', 1, '08:30:00', '17:15:00', 7.75, 34, 2, '12:00:00', '13:00:00', 0, 0, ''),
  (3, '遅番', '遅', 1, '12:45:00', '21:30:00', 7.75, 36, 3, '17:00:00', '18:00:00', 0, 0, '翌日の早番は不可'),
  (4, '夜勤', '夜', 1, '16:30:00', '09:15:00', 14.75, 38, 4, '01:00:00', '03:00:00', 0, 0, '翌日は明け'),
  (5, '明け', '明', 0, NULL, NULL, 0, 33, 5, NULL, NULL, 0, 0, '夜勤の翌日'),
  (6, '希望休', '希', 0, NULL, NULL, 0, 37, 6, NULL, NULL, 0, 0, '');

-- 夜 must be followed by 明; 遅 may not be followed by 早.
INSERT INTO T_HissuPattern ([No], d1, d2, Grp, メモ) VALUES (1, 8, 16, '', '夜勤の翌日は明け');
DELETE FROM T_DayBefore_Table;
WITH RECURSIVE n(No) AS (SELECT 1 UNION ALL SELECT No + 1 FROM n WHERE No < 31)
INSERT INTO T_DayBefore_Table ([No], 値) SELECT No, CASE No WHEN 3 THEN 2 ELSE 0 END FROM n;

-- Groups and members.
INSERT INTO T_グループ (グループNo, グループ名, 色, 包含Grp, メモ) VALUES
  (1, 'リーダー', 35, '', '夜勤に毎日1名以上'),
  (2, 'A班', 34, '', ''),
  (3, 'B班', 36, '', '');
INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, フリガナ, グループNo, 補助GrpNo, メモ) VALUES
  (101, 0, 1, '佐藤　美咲', 'サトウ　ミサキ', 1, '', '師長補佐'),
  (102, 0, 2, '鈴木　由美', 'スズキ　ユミ', 1, '', ''),
  (103, 0, 3, '高橋　恵', 'タカハシ　メグミ', 1, '', ''),
  (104, 0, 4, '田中　直子', 'タナカ　ナオコ', 1, '', ''),
  (105, 0, 5, '伊藤　健太', 'イトウ　ケンタ', 1, '', ''),
  (106, 0, 6, '渡辺　真理', 'ワタナベ　マリ', 1, '', ''),
  (107, 0, 7, '山本　彩', 'ヤマモト　アヤ', 2, '', ''),
  (108, 0, 8, '中村　翔', 'ナカムラ　ショウ', 2, '', ''),
  (109, 0, 9, '小林　愛', 'コバヤシ　アイ', 2, '', ''),
  (110, 0, 10, '加藤　優子', 'カトウ　ユウコ', 2, '', ''),
  (111, 0, 11, '吉田　瞳', 'ヨシダ　ヒトミ', 2, '', ''),
  (112, 0, 12, '山田　拓也', 'ヤマダ　タクヤ', 2, '', ''),
  (113, 0, 13, '佐々木　舞', 'ササキ　マイ', 2, '', ''),
  (114, 0, 14, '山口　香織', 'ヤマグチ　カオリ', 3, '', ''),
  (115, 0, 15, '松本　大輔', 'マツモト　ダイスケ', 3, '', ''),
  (116, 0, 16, '井上　千尋', 'イノウエ　チヒロ', 3, '', ''),
  (117, 0, 17, '木村　沙織', 'キムラ　サオリ', 3, '', ''),
  (118, 0, 18, '林　美穂', 'ハヤシ　ミホ', 3, '', ''),
  (119, 0, 19, '斎藤　萌', 'サイトウ　モエ', 3, '', ''),
  (120, 0, 20, '清水　陽子', 'シミズ　ヨウコ', 3, '', '夜勤なし');

-- National holidays of 2026.
DELETE FROM T_祝日表 WHERE 日付 >= '2026-01-01' AND 日付 <= '2026-12-31';
INSERT INTO T_祝日表 (日付, 祝日名) VALUES
  ('2026-01-01', '元日'), ('2026-01-12', '成人の日'), ('2026-02-11', '建国記念の日'),
  ('2026-02-23', '天皇誕生日'), ('2026-03-20', '春分の日'), ('2026-04-29', '昭和の日'),
  ('2026-05-03', '憲法記念日'), ('2026-05-04', 'みどりの日'), ('2026-05-05', 'こどもの日'),
  ('2026-05-06', '振替休日'), ('2026-07-20', '海の日'), ('2026-08-11', '山の日'),
  ('2026-09-21', '敬老の日'), ('2026-09-22', '国民の休日'), ('2026-09-23', '秋分の日'),
  ('2026-10-12', 'スポーツの日'), ('2026-11-03', '文化の日'), ('2026-11-23', '勤労感謝の日');

-- Head counts: weekdays 早 2, 日 7, 遅 2, 夜 2; Saturdays, Sundays and
-- holidays 早 2, 日 3, 遅 2, 夜 2, as the staffing window's quick fill
-- takes them from the table of counts by weekday and for holidays. The
-- views give each day of the month that T_PrimeData names its class (1 on
-- a holiday, as the program stores it with a roster) and its counts.
WITH counts(No, 平日, 休日) AS (VALUES (2, 2, 2), (1, 7, 3), (3, 2, 2), (4, 2, 2))
UPDATE T_休平日要人数 SET
  日 = (SELECT 休日 FROM counts WHERE counts.No = 勤務種別),
  月 = (SELECT 平日 FROM counts WHERE counts.No = 勤務種別),
  火 = (SELECT 平日 FROM counts WHERE counts.No = 勤務種別),
  水 = (SELECT 平日 FROM counts WHERE counts.No = 勤務種別),
  木 = (SELECT 平日 FROM counts WHERE counts.No = 勤務種別),
  金 = (SELECT 平日 FROM counts WHERE counts.No = 勤務種別),
  土 = (SELECT 休日 FROM counts WHERE counts.No = 勤務種別),
  休日 = (SELECT 休日 FROM counts WHERE counts.No = 勤務種別),
  平日人数 = (SELECT 平日 FROM counts WHERE counts.No = 勤務種別),
  休日人数 = (SELECT 休日 FROM counts WHERE counts.No = 勤務種別)
WHERE 勤務種別 IN (SELECT No FROM counts);
CREATE TEMP VIEW month_days AS
  WITH RECURSIVE days(日) AS (
    SELECT 1 UNION ALL SELECT 日 + 1 FROM days WHERE 日 < (SELECT 月日数 FROM T_PrimeData))
  SELECT 日, 日付, 日付 IN (SELECT 日付 FROM T_祝日表) AS 休平日
  FROM (SELECT 日, printf('%04d-%02d-%02d', 作成年, 作成月, 日) AS 日付 FROM days, T_PrimeData);
CREATE TEMP VIEW month_counts AS
  SELECT 勤務種別 AS No, month_days.日 AS 日,
    CASE WHEN month_days.休平日 OR strftime('%w', 日付) IN ('0', '6') THEN 休日人数
         ELSE 平日人数 END AS 人数
  FROM T_休平日要人数, month_days WHERE 平日人数 > 0 ORDER BY 勤務種別, month_days.日;
INSERT INTO T_Work_要員 ([No], 日, 人数) SELECT No, 日, 人数 FROM month_counts;

-- Member conditions: 清水 takes no night shift.
WITH RECURSIVE days(日) AS (SELECT 1 UNION ALL SELECT 日 + 1 FROM days WHERE 日 < 31)
INSERT INTO T_Work_不可 (Id, 日付, 勤務) SELECT 120, 日, 8 FROM days;

-- At least one リーダー on every night shift.
INSERT INTO T_Work_組み合せ条件_Group ([No], 勤務, 人数, 条件No, 努力, グループ) VALUES
  (6, 4, 1, NULL, 0, 1);

-- April's planned days off, 明 included, one day either way: 20 members
-- times 30 days less the 354 shifts of the head counts leave 246, so six
-- members plan 13 and fourteen 12.
INSERT INTO T_Work_予定休み数 (Id, 予定休み数, 許容日数)
  SELECT ID, CASE WHEN ID IN (101, 104, 107, 110, 114, 117) THEN 13 ELSE 12 END, '1' FROM T_名簿;

-- April 2026, keeping the ward's rules and its planned days off, stored as
-- the program stores a month (休 is 0, 休平日 1 on a holiday), so that the
-- roster window shows "前勤務" and the runs across the period start, and
-- the tallies show past months.
WITH april(ID, 勤務) AS (VALUES
    (101, '日日早休早夜明遅日日夜明休日日夜明遅休夜明日休休夜明日休休休'),
    (102, '日日早日夜明日夜明日日夜明休遅日夜明休休遅夜明休休夜明夜明早'),
    (103, '休遅休夜明日日夜明日休早夜明遅日夜明休日休夜明日日早夜明夜明'),
    (104, '夜明休遅日休夜明休日夜明夜明日休日夜明休早日夜明休日早夜明日'),
    (105, '日休夜明休休早日夜明休日早夜明日日休夜明休日日夜明休日遅遅夜'),
    (106, '日夜明休遅夜明日日夜明休早早夜明遅日日休夜明日日夜明日休休休'),
    (107, '休日夜明遅日遅休日休遅休日日休休休日日早休休早日早休休遅休日'),
    (108, '日夜明休日遅休早日日休遅日夜明休早休休日夜明日早休遅休日日休'),
    (109, '遅日日休休早日休日早休休日日早遅遅休休夜明日遅日日休休早休休'),
    (110, '休早日休休遅遅日日休日休休日日休日早遅休日休早遅休休早休休日'),
    (111, '日休日休早日休日休遅休早遅休早早日休休日日休日日休遅遅日休休'),
    (112, '休休日早休日日遅夜明早日日休日遅休休休遅日遅休日早休日休休早'),
    (113, '休日休休休日休早早早休休日遅日休休夜明日日遅日休遅日夜明日夜'),
    (114, '休日日休休日日日休休日夜明早休夜明休早遅遅日休遅休早休日休日'),
    (115, '早早遅遅夜明日日休日休日休日日日休休早日休休遅休休夜明日夜明'),
    (116, '遅休日日休休休日早日遅休日休日早日休遅休休早夜明日休日早休日'),
    (117, '早休日早休休早休日休休休日遅休日日遅夜明日休休日休休遅日日遅'),
    (118, '日日遅日休早夜明休夜明休休日夜明休休日日早日日休遅休日休早遅'),
    (119, '夜明休夜明日日休遅遅休休休日休日早日休早日早日夜明休休日遅日'),
    (120, '休遅休休日休休休遅休早遅遅休休日日早休日日日休早休日日日早日'))
INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日, 予約)
  SELECT ID, 日付, Coalesce((SELECT No FROM T_勤務種別表 WHERE 略称 = substr(勤務, 日, 1)), 0),
    休平日, 0
  FROM april, month_days ORDER BY ID, 日;

-- @snapshot

-- May, planned: its head counts, planned days off, and four requested days
-- off and one study day reserved.
UPDATE T_PrimeData SET 作成月 = 5, 月日数 = 31;
DELETE FROM T_Work_要員;
INSERT INTO T_Work_要員 ([No], 日, 人数) SELECT No, 日, 人数 FROM month_counts;
-- May's planned days off, 明 and 希 included, one day either way: 20
-- members times 31 days less the 351 shifts of the head counts leave 269,
-- so nine members plan 14 and eleven 13.
UPDATE T_Work_予定休み数
  SET 予定休み数 = CASE WHEN Id IN (101, 102, 103, 105, 113, 115, 117, 119, 120) THEN 14 ELSE 13 END;
INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES
  (107, 8, 6), (116, 15, 6), (102, 22, 6), (119, 27, 6),
  (108, 20, 1);
