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
  ShowText(0, 1);
  Del(1, DRAW_ALPHA, 600);
}

// 放課後: the old school, the five others, and the first choice.
scene_co02(){
  StopBgm(800);
  Clear(./gfb/bg/school.jpg, ./gfb/rule/blinds.gfb, DRAW_UTRANS, 900);
  PlayBgm(./ogg/bgm/M_03.ogg, 1000);
  Print(夏休みの学校は静かだった。/n補習の生徒の声と、遠くの蝉の声だけが聞こえる。);
  Print(僕は転校の手続きの書類を出すために、職員室へ来ていた。);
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
  }
  if($club == 2){
    Print(澪と一緒に書庫へ向かった。/n窓際の棚に、色あせた星座の書がまだ並んでいた。);
    Name(澪);
    Print(「ほら。貸出カードに、あなたの名前がまだ残ってる」, ./ogg/voice/mio_003.ogg);
  }
  if($club == 3){
    StopBgm(600);
    Clear(./gfb/bg/sea.gfb, DRAW_ALPHA, 800);
    PlaySound(8, ./ogg/se/waves.ogg, 1, 500);
    Print(堤防まで歩くと、夏の海がどこまでも光っていた。/n潮の匂いだけは、七年前と何も変わらない。);
    Print(しばらく波の音を聞いてから、僕は学校へ戻った。);
    StopSound(8, 800);
    Clear(./gfb/bg/school.jpg, DRAW_ALPHA, 800);
    PlayBgm(./ogg/bgm/M_03.ogg, 1000);
  }
  Print(夕方になると、みんなそれぞれの用事へ散っていった。/n校門の前で、誰と一緒に帰ろうかと考える。);
}
