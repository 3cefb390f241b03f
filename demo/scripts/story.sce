// あさやけの庭 - 共通ルート
// Name(…) before a Print sets the speaker's plate for that one message;
// a voice file after the text plays on the speaker's channel (sce.toml).

// プロローグ: the narrator comes back to the town by the sea at dawn.
scene_co01(){
  PlayBgm(./ogg/bgm/M_01.ogg, 1500);
  Clear(./gfb/bg/dawn.gfb, DRAW_ALPHA, 1000);
  Print(夏休みの最初の朝、僕は七年ぶりにこの町へ帰ってきた。/n夜行列車の窓の外で、空がゆっくりと色を変えていく。);
  Print(海沿いの小さな町。坂の上には、子供のころ毎日のように/n遊んだ古い庭がある。);
  Print(六人の幼なじみと、最後に交わした約束。/n「夏祭りの次の朝、みんなであの庭の夜明けを見よう」);
  // Aoi shows through the iris rule, from the middle of the screen outwards.
  Draw(1, ./gfb/chara/wm_aoi.gef, 250, 100, 0, 0, 0, DRAW_MASK, ./gfb/rule/iris.gfb, DRAW_UTRANS, 1000);
  PlaySound(8, ./ogg/se/chime.ogg, 0, 0);
  Name(葵);
  Print(「……やっぱり。この時間の電車だと思った」, ./ogg/voice/aoi_001.ogg);
  Print(ホームのベンチから立ち上がったのは、葵だった。/n長い髪が朝の風に揺れている。);
  LayerAction(1, ACT_DOKI);
  Name(葵);
  Print(「おかえりなさい。七年ぶり、だね」, ./ogg/voice/aoi_002.ogg);
  Print(「ただいま」と返すと、葵は少し照れたように笑った。);
  // She steps closer: the next larger picture, and the sun comes up.
  LayerAction(1, ACT_ZOOM);
  Flash(400, 0xFFFFFF);
  Name(葵);
  Print(「みんなも待ってるよ。陽菜も、澪も、凛も、咲も、結衣も」, ./ogg/voice/aoi_003.ogg);
  Name(葵);
  Print(「約束、覚えてる？　あさやけの庭の約束」, ./ogg/voice/aoi_004.ogg);
  Print(忘れるはずがない。/nそのために、僕はこの夏ここへ帰ってきたのだから。);
  Print(駅を出て、二人で坂道を上る。/n閉まったままの商店街のシャッターに、夏祭りのポスターが貼ってあった。);
  Name(葵);
  Print(「今年は七年ぶりに花火も上がるんだって。/n凛がね、商店街を一軒ずつ回って頼んだの」, ./ogg/voice/aoi_009.ogg);
  Print(坂の途中で振り返ると、海が見えた。/n朝の光を受けて、水面が細かくきらめいている。);
  Print(「変わってないね、この町」と言うと、葵は首を横に振った。);
  Name(葵);
  Print(「変わったよ。駄菓子屋さんはなくなったし、灯台も塗り直したし。/n……変わってないのは、あの庭くらい」, ./ogg/voice/aoi_010.ogg);
  Print(家並みの向こうに、古い庭の木の先が少しだけ見えた。/n七年前と同じ場所に、同じように立っている。);
  Print(祖母の家の前で葵と別れた。/n「午後、学校でね」と手を振って、葵は坂を駆け下りていった。);
  ShowText(0, 1);
  Del(1, DRAW_ALPHA, 600);
  call(ReplayEnd);
}

// 放課後: the old school, the five others, and the first choice.
scene_co02(){
  StopBgm(800);
  Clear(./gfb/bg/school.jpg, ./gfb/rule/blinds.gfb, DRAW_UTRANS, 900);
  PlayBgm(./ogg/bgm/M_03.ogg, 1000);
  Print(夏休みの学校は静かだった。/n補習の生徒の声と、遠くの蝉の声だけが聞こえる。);
  Print(僕は転校の手続きの書類を出すために、職員室へ来ていた。);
  Print(担任になる先生は、僕の名前を聞くと懐かしそうに目を細めた。/n七年前も、この学校で同じ先生に教わっていたのだ。);
  Print(書類を出して廊下へ出ると、窓の外で野球部の掛け声が響いていた。/n校舎の古い床が、歩くたびに小さく鳴る。);
  Draw(2, ./gfb/chara/wm_hin.gfb, 800, 100, 0, 0, 0, DRAW_MASK, DRAW_NORMAL, 0);
  LayerAction(2, ACT_MOVE, 250, 100, 700, 1);
  Name(陽菜);
  Print(「あーっ！　ほんとに帰ってきてる！」, ./ogg/voice/hin_001.ogg);
  Print(廊下の向こうから走ってきたのは、陽菜だった。/n昔と変わらない、ふたつに結んだ髪。);
  Name(陽菜);
  Print(「葵ちゃんから聞いたよ。今日からまたこの町の人なんだね！」, ./ogg/voice/hin_002.ogg);
  LayerAction(2, ACT_MOVE, 60, 100, 500, 1);
  Draw(3, ./gfb/chara/wm_mio.gfb, 440, 100, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 500);
  Name(澪);
  Print(「陽菜、廊下は走らない。……久しぶり」, ./ogg/voice/mio_001.ogg);
  Print(澪は書庫の係の腕章をつけたまま、小さく会釈した。/n相変わらず、言葉は少ないけれど優しい目をしている。);
  Name(澪);
  Print(「書庫に、あなたが好きだった星の書、まだあるよ」, ./ogg/voice/mio_002.ogg);
  ShowText(0, 1);
  Del(2, DRAW_ALPHA, 400);
  Del(3, DRAW_ALPHA, 400);
  Draw(4, ./gfb/chara/wm_rin.gfb, 60, 100, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 500);
  Draw(5, ./gfb/chara/wm_sak.gfb, 440, 100, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 500);
  Name(凛);
  Print(「帰ってきたのか。ちょうどいい、手が足りなかったところだ」, ./ogg/voice/rin_001.ogg);
  Print(凛は祭りの実行委員長だ。/n手には飾りの提灯が詰まった箱を抱えている。);
  Name(咲);
  Print(「凛は人使いが荒いんだから。あ、あたしは写真部ね。/nあとで一枚撮らせてよ」, ./ogg/voice/sak_001.ogg);
  Shake(1, 2);
  Draw(6, ./gfb/chara/ws_yui.gfb, 560, 180, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 400);
  Name(結衣);
  Print(「……先輩？　わあ、ほんものだ。お姉ちゃんたちの話の人」, ./ogg/voice/yui_001.ogg);
  Print(一番年下の結衣は、咲のうしろから顔を出した。/n最後に会ったときは、まだ小学生だった。);
  Name(凛);
  Print(「それで、今日はどうする？　祭りの準備を手伝うか？」, ./ogg/voice/rin_002.ogg);
  // The first choice: what to do this afternoon.
  $club = Select(祭りの準備を手伝う, 書庫で星の書を探す, 海を見に行く);
  ShowText(0, 1);
  Del(4, DRAW_ALPHA, 300);
  Del(5, DRAW_ALPHA, 300);
  Del(6, DRAW_ALPHA, 300);
  if($club == 1){
    Print(僕は提灯の箱をひとつ受け取った。/n凛は満足そうにうなずいて、次の指示を出し始める。);
    Name(凛);
    Print(「よし、助かる。夕方までに鳥居の前まで運ぶぞ」, ./ogg/voice/rin_003.ogg);
    Print(鳥居までの道を、凛と並んで何度も往復した。/n箱の中の提灯が、歩くたびにかさかさと鳴る。);
    Name(凛);
    Print(「昔は、お前が一番はしゃいでいたな。/n提灯をひとつ破って、泣いていた」, ./ogg/voice/rin_009.ogg);
    Print(そんなことまで覚えているのか、と言うと、/n凛は前を向いたまま少しだけ笑った。);
  }
  if($club == 2){
    Print(澪と一緒に書庫へ向かった。/n窓際の棚に、色あせた星座の書がまだ並んでいた。);
    Name(澪);
    Print(「ほら。貸出カードに、あなたの名前がまだ残ってる」, ./ogg/voice/mio_003.ogg);
    Print(カードの一番上に、子供の字で僕の名前があった。/nその下には、澪の名前が何度も続いている。);
    Name(澪);
    Print(「あなたがいなくなってから、わたしが代わりに借りてたの。/n……読む人がいないと、星の書がさびしそうだったから」, ./ogg/voice/mio_009.ogg);
    Print(澪はそれだけ言うと、照れたように書架の影へ隠れてしまった。);
  }
  if($club == 3){
    StopBgm(600);
    Clear(./gfb/bg/sea.gfb, DRAW_ALPHA, 800);
    PlaySound(8, ./ogg/se/waves.ogg, 1, 500);
    Print(堤防まで歩くと、夏の海がどこまでも光っていた。/n潮の匂いだけは、七年前と何も変わらない。);
    Print(防波堤の先で、釣り糸を垂れているおじいさんがいた。/n七年前も、同じ場所に同じ人がいた気がする。);
    Print(「帰ってきたんか」と声をかけられて、僕は驚いてうなずいた。/nこの町は、ちゃんと僕を覚えていてくれたらしい。);
    Print(しばらく波の音を聞いてから、僕は学校へ戻った。);
    StopSound(8, 800);
    Clear(./gfb/bg/school.jpg, DRAW_ALPHA, 800);
    PlayBgm(./ogg/bgm/M_03.ogg, 1000);
  }
  Print(夕方になると、みんなそれぞれの用事へ散っていった。/n校門の前で、誰と一緒に帰ろうかと考える。);
  call(ReplayEnd);
}

// 帰り道: walking home with the heroine the player picks.
Walk(){
  // The second choice: one of the six heroines, each on her card.
  $walk = CharSelect(1, 1, 1, 1, 1, 1);
  ShowText(0, 1);
  StopBgm(800);
  Clear(./gfb/bg/sunset.jpg, DRAW_ALPHA, 900);
  PlayBgm(./ogg/bgm/M_07.ogg, 1000);
  if($walk == 1){
    Draw(1, ./gfb/chara/wm_aoi.gef, 250, 100, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 500);
    Name(葵);
    Print(「こうして並んで歩くの、子供のころ以来だね」, ./ogg/voice/aoi_005.ogg);
    Print(葵は夕日を見ながら、昔の話をたくさんしてくれた。);
    Name(葵);
    Print(「あの角の自販機、まだ動いてるんだよ。/n七年前と同じ、ちょっとぬるいラムネ」, ./ogg/voice/aoi_011.ogg);
    Print(二人でひとつずつ買って、昔のように坂の途中で飲んだ。/n相変わらず、少しぬるかった。);
  }
  if($walk == 2){
    Draw(1, ./gfb/chara/wm_hin.gfb, 250, 100, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 500);
    Name(陽菜);
    Print(「ねえねえ、お祭りの屋台、何から回る？　あたしはりんご飴！」, ./ogg/voice/hin_003.ogg);
    Name(陽菜);
    Print(「それから金魚すくいでしょ、射的でしょ、あと……」, ./ogg/voice/hin_008.ogg);
    Print(指を折って数える陽菜の横顔は、子供のころとまるで同じだった。/n陽菜の話は、家に着くまで一度も途切れなかった。);
  }
  if($walk == 3){
    Draw(1, ./gfb/chara/wm_mio.gfb, 250, 100, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 500);
    Name(澪);
    Print(「……夏の大三角、今夜はよく見えると思う」, ./ogg/voice/mio_004.ogg);
    Print(澪は空を指さして、まだ見えない星の名前を教えてくれた。);
    Name(澪);
    Print(「ベガとアルタイル。一年に一度しか会えない二人」, ./ogg/voice/mio_010.ogg);
    Print(「七年に一度よりは、ましかな」と言うと、/n澪は少しだけむっとした顔をした。);
    Name(澪);
    Print(「……ずっと待ってた人の前で、そういう冗談は言わないで」, ./ogg/voice/mio_011.ogg);
  }
  if($walk == 4){
    Draw(1, ./gfb/chara/wm_rin.gfb, 250, 100, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 500);
    Name(凛);
    Print(「祭りが終わったら、少しは肩の力を抜けるかな」, ./ogg/voice/rin_004.ogg);
    Print(いつも前を歩く凛が、今日は少しだけ歩幅を合わせてくれた。);
    Name(凛);
    Print(「……七年前、私はお前を見送りに行かなかった。/n委員会があると嘘をついた」, ./ogg/voice/rin_010.ogg);
    Print(凛はそれきり黙って、前を向いたまま歩き続けた。/n坂の上で別れるとき、「明日は来い」とだけ言った。);
  }
  if($walk == 5){
    Draw(1, ./gfb/chara/wm_sak.gfb, 250, 100, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 500);
    Name(咲);
    Print(「動かないで。……うん、いい顔。夕焼けに負けてない」, ./ogg/voice/sak_002.ogg);
    Print(咲のカメラのシャッター音が、坂道に小さく響いた。);
    Name(咲);
    Print(「この写真、明日の朝みんなに配るんだ。/n七年分の空白を埋める、一枚目」, ./ogg/voice/sak_007.ogg);
    Print(見せてもらった画面の中で、夕日を浴びた僕は、/n思っていたよりずっと楽しそうに笑っていた。);
  }
  if($walk == 6){
    Draw(1, ./gfb/chara/wm_yui.gfb, 250, 100, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 500);
    Name(結衣);
    Print(「先輩、あの庭の約束、わたしも入ってますよね？」, ./ogg/voice/yui_002.ogg);
    Print(もちろん、と答えると、結衣はうれしそうに小さく跳ねた。);
    Name(結衣);
    Print(「わたし、あのころ泣いてばかりで、約束のときも寝ちゃってたって。/n咲お姉ちゃんがいつも言うんです」, ./ogg/voice/yui_007.ogg);
    Print(だから今年こそ、と結衣は小さくこぶしを握った。);
  }
  ShowText(0, 1);
  Del(1, DRAW_ALPHA, 500);
  // Home at night: the room, then the stars from the window.
  StopBgm(800);
  Clear(./gfb/bg/room.bmp, DRAW_ALPHA, 800);
  PlaySound(9, ./ogg/se/door.ogg, 0, 0);
  Print(部屋に戻ると、机の上に古い手紙が置いてあった。/n七年前、引っ越しの前の日にみんなで書いた手紙だ。);
  Print(「夏祭りの次の朝、あさやけの庭で」/n六人分の文字が、少しずつ違う色のペンで書かれている。);
  Print(手紙の隅に、小さな庭の絵が描いてあった。/n並んだ七つの影と、その上の大きな太陽。);
  Print(あの朝、僕たちは庭で夜明けを見るはずだった。/nけれど僕は、その前の日に、誰にも言えないままこの町を出ていった。);
  Print(約束を守れなかったのは、僕のほうだ。/nだから今度こそ、と思う。);
  ShowText(0, 1);
  PlayBgm(./ogg/bgm/M_02.ogg, 1500);
  // The night with a twinkling star (four frames, 180 ms each), rising from black by subtraction.
  Clear(./gfb/bg/black.gfb, DRAW_ALPHA, 500);
  Draw(0, ./gfb/bg/night.gfb, 0, 0, 0, 0, 0, DRAW_NORMAL, 7, ./gfb/anim/star, 560, 60, 0, 0, 4:180, DRAW_ANIME, DRAW_SUB, 1200);
  Print(窓を開けると、町の上に星が広がっていた。/n明日は、夏祭りだ。);
  // A memory of the morning, in grey.
  Draw(1, ./gfb/bg/dawn.gfb, 0, 0, 0, 0, 0, DRAW_MONOCHRO, DRAW_ALPHA, 800);
  Print(目を閉じると、七年前の夜明けが浮かんだ。/n六人の笑い声と、庭に差しこむ最初の光。);
  Del(1, DRAW_ALPHA, 800);
}

// 夏祭り: the festival and the fireworks.
scene_co03(){
  ShowText(0, 1);
  StopBgm(800);
  Clear(./gfb/bg/festival.gfb, ./gfb/rule/diagonal.gfb, DRAW_UTRANS, 900);
  PlayBgm(./ogg/bgm/M_05.ogg, 1000);
  Print(祭りの夜。神社へ続く参道に、提灯の明かりがどこまでも続いている。);
  Draw(1, ./gfb/chara/ws_aoi.gef, 20, 190, 0, 0, 0, DRAW_MASK, 2, ./gfb/chara/ws_hin.gfb, 150, 190, 0, 0, 0, DRAW_MASK, 3, ./gfb/chara/ws_mio.gfb, 280, 190, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 600);
  Draw(4, ./gfb/chara/ws_rin.gfb, 400, 190, 0, 0, 0, DRAW_MASK, 5, ./gfb/chara/ws_sak.gfb, 520, 190, 0, 0, 0, DRAW_MASK, 6, ./gfb/chara/ws_yui.gfb, 640, 190, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 600);
  Name(陽菜);
  Print(「全員そろった！　七年ぶりの六人……じゃなくて七人だね」, ./ogg/voice/hin_004.ogg);
  Print(屋台の明かりの下を、七人でゆっくり歩いた。/nりんご飴、焼きそば、水ヨーヨー。陽菜が次々に買っては、みんなに配っていく。);
  Name(陽菜);
  Print(「はい、これあなたの分！　七年分だから、りんご飴も七つね」, ./ogg/voice/hin_009.ogg);
  Print(「食べきれないよ」と笑うと、/n凛がそのうちのひとつを黙って受け取ってくれた。);
  Name(咲);
  Print(「はい、みんな寄って。記念写真、撮るよー」, ./ogg/voice/sak_003.ogg);
  Flash(300, 0xFFFFFF);
  Print(フラッシュの光の中で、みんなが同じように笑っていた。);
  Name(結衣);
  Print(「咲お姉ちゃん、わたし目つぶってた！　もう一回！」, ./ogg/voice/yui_008.ogg);
  Print(結局、写真は五回撮り直しになった。/n五枚とも、誰かが目をつぶっていた。);
  Name(凛);
  Print(「もうすぐ花火だ。浜のほうがよく見える」, ./ogg/voice/rin_005.ogg);
  ShowText(0, 1);
  // The fireworks: three variants of the event picture, one after another.
  StopBgm(600);
  Clear(./gfb/ev/eve01_01.gfb, DRAW_ALPHA, 800);
  PlaySound(9, ./ogg/se/chime.ogg, 0, 0);
  PlayBgm(./ogg/bgm/M_02.ogg, 1000);
  Print(最初の花火が、夜の海の上で大きく開いた。);
  Clear(./gfb/ev/eve01_02.gfb, DRAW_ALPHA, 500);
  Name(結衣);
  Print(「きれい……！　先輩、見てますか？」, ./ogg/voice/yui_003.ogg);
  Clear(./gfb/ev/eve01_03.gfb, DRAW_ALPHA, 500);
  Shake(1, 1);
  Print(空いっぱいの光。遅れて届く音が、胸の奥まで響いてくる。);
  Print(音が鳴るたびに、隣で結衣が小さく肩をすくめる。/n葵は黙って、空を見上げていた。);
  Name(葵);
  Print(「七年前も、ここで一緒に花火を見たよね。/n……あのときは、次の日にいなくなるなんて知らなかった」, ./ogg/voice/aoi_012.ogg);
  Print(ごめん、と言いかけて、やめた。/n謝るために帰ってきたのではない気がした。);
  Name(澪);
  Print(「明日の朝。……忘れないでね」, ./ogg/voice/mio_005.ogg);
  Print(花火が終わるころ、僕は決めていた。/n約束の朝の前に、ちゃんと話したい人がいる。);
  call(ReplayEnd);
}

// 日曜日: the map of the town; each heroine waits somewhere.
Sunday(){
  ShowText(0, 1);
  StopBgm(800);
  Clear(./gfb/bg/dawn.gfb, DRAW_ALPHA, 800);
  PlayBgm(./ogg/bgm/M_04.ogg, 1000);
  Print(祭りの片付けの音で目が覚めた。/n窓の外では、商店街の人たちが提灯を外している。);
  Print(昼過ぎ、葵から短いメッセージが届いた。/n「明日の朝、四時半に庭で。みんなに伝えたよ」);
  Print(夕方まで、七年前の手紙を何度も読み返した。/n六人それぞれの字が、それぞれの声で聞こえてくる。);
  Print(祭りの次の日、日曜日の夕方。/n約束の夜明けまで、あと半日。);
  Print(みんなは町のどこかで、それぞれ明日を待っている。/n会いに行くのは――);
  // The window would hide the beach: the map's own heading asks instead.
  ShowText(0, 1);
  // The third choice: the map; the heroines stand at the station, the
  // school, the library, the shrine, the beach and the cafe. The answer is
  // the heroine chosen (1 to 6), not her place.
  $place = SetMap(1, 2, 7, 4, 6, 9);
}

// 夜明け: the epilogue in the garden, a picture scrolling from the night
// sky down to the garden.
Dawn(){
  ShowText(0, 1);
  StopBgm(800);
  Clear(./gfb/bg/black.gfb, DRAW_ALPHA, 600);
  Draw(2, ./gfb/ev/eve02_01.gfb, 0, 0, 0, 0, 0, DRAW_NORMAL, DRAW_ALPHA, 800);
  PlayBgm(./ogg/bgm/M_06.ogg, 2000);
  LayerAction(2, ACT_MOVE, 0, -600, 6000, 1);
  Print(そして、約束の朝が来た。/n坂の上の庭に、七人がそろっている。);
  Print(星が一つずつ消えて、東の空が金色に染まっていく。/n七年前と同じ光。でも、見ている僕たちは少し大人になった。);
  Print(庭の真ん中で、七年前に植えた小さな木が、/nいつの間にか僕たちの背を追い越していた。);
  Print(咲がカメラを構え、凛がみんなを並ばせる。/n陽菜が笑い、結衣が背伸びをして、澪が空を見上げ、葵が僕の隣に立つ。);
  Print(シャッターの音。/n七年越しの約束が、一枚の写真になった。);
  Print(「また来年も」と誰かが言った。/nみんなが、同じようにうなずいた。);
  Print(あさやけの庭　おわり);
}
