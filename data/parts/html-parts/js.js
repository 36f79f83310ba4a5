/* Marks the row under the mouse, so that a wide table reads along its row. */
$(function () {
  $("table.tbl-common tr").on("mouseenter", function () {
    $(this).addClass("hover");
  }).on("mouseleave", function () {
    $(this).removeClass("hover");
  });
});
