Title(){
  Print(‚ /n‚¢, v.ogg);
  $c = Select(a, "b c");
}
